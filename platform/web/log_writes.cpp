// The page's log: a command's entries (some fifty a bank) are gathered and written to
// the log's file in one write once the command is over, since each write into the
// in-memory file system goes through JavaScript at a cost that dwarfs the entry's.
// The page's script reads the log only in a later task (Download log), when the
// entries are there. A write that fails is told with the next entry
// (platform/held_log_writes.h).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/held_log_writes.h"
#include "platform/platform.h"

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

LogFile& LogFile::operator=(LogFile&& other) noexcept {
  if (this != &other) {
    held.Finish(handle_.Get());
    handle_ = std::move(other.handle_);
    path_ = std::move(other.path_);
  }
  return *this;
}
LogFile::~LogFile() { held.Finish(handle_.Get()); }

bool LogFile::Write(std::span<const std::uint8_t> bytes) {
  if (held.HoldsNothing()) opalwing_write_held_log_entries_after_command();
  return held.Hold(handle_.Get(), bytes, path_);
}

}  // namespace opalwing::platform
