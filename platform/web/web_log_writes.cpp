// The page's log: a command's entries (some fifty a bank) are gathered and written to
// the log's file in one write once the command is over, since each write into the
// in-memory file system goes through JavaScript at a cost that dwarfs the entry's.
// The page's script reads the log only in a later task (Download log), when the
// entries are there. A write that fails is told with the next entry
// (platform/held_log_writes.h).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/held_log_writes.h"
#include "platform/posix/log_writes.h"

namespace opalwing::platform {
namespace {

// A page has one log at a time.
HeldLogWrites held;

}  // namespace
}  // namespace opalwing::platform

extern "C" EMSCRIPTEN_KEEPALIVE void opalwing_write_held_log_entries() {
  opalwing::platform::held.WriteHeld();
}

// A microtask runs as soon as the script that started the command returns, before
// any other event of the page.
EM_JS(void, opalwing_write_held_log_entries_after_command, (), {
  queueMicrotask(() => _opalwing_write_held_log_entries());
});

namespace opalwing::platform {

bool WriteLogBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path) {
  if (held.HoldsNothing()) opalwing_write_held_log_entries_after_command();
  return held.Hold(handle, bytes, path);
}

void FinishLogWrites(std::intptr_t handle) { held.Finish(handle); }

}  // namespace opalwing::platform
