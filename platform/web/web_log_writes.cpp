// The page's log: a command's entries (some fifty a bank) are gathered and written to
// the log's file in one write once the command is over, since each write into the
// in-memory file system goes through JavaScript at a cost that dwarfs the entry's.
// The page's script reads the log only in a later task (Download log), when the
// entries are there. The write into memory cannot fail part-way, so there is no
// failure left to report.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <vector>

#include "platform/posix/log_writes.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {
namespace {

// A page has one log; the entries held are for held_handle.
std::vector<std::uint8_t> held;
std::intptr_t held_handle = -1;
std::filesystem::path held_path;

void WriteHeldEntries() {
  if (held_handle >= 0 && !held.empty()) WriteAllBytes(held_handle, held, held_path);
  held.clear();
}

}  // namespace
}  // namespace opalwing::platform

extern "C" EMSCRIPTEN_KEEPALIVE void opalwing_write_held_log_entries() {
  opalwing::platform::WriteHeldEntries();
}

// A microtask runs as soon as the script that started the command returns, before
// any other event of the page.
EM_JS(void, opalwing_write_held_log_entries_after_command, (), {
  queueMicrotask(() => _opalwing_write_held_log_entries());
});

namespace opalwing::platform {

bool WriteLogBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path) {
  if (handle != held_handle) {
    WriteHeldEntries();
    held_handle = handle;
    held_path = path;
  }
  if (held.empty()) opalwing_write_held_log_entries_after_command();
  held.insert(held.end(), bytes.begin(), bytes.end());
  return true;
}

void FinishLogWrites(std::intptr_t handle) {
  if (handle == held_handle) WriteHeldEntries();
}

}  // namespace opalwing::platform
