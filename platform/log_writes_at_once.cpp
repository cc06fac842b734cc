// How the log's bytes reach its file on a shared system and on Windows alike: each
// entry at once, as it is made (the page holds its entries instead).
#include "platform/platform.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

// Nothing is held for a log here.
LogFile& LogFile::operator=(LogFile&& other) noexcept = default;
LogFile::~LogFile() = default;

bool LogFile::Write(std::span<const std::uint8_t> bytes) {
  return WriteAllBytes(handle_.Get(), bytes, path_);
}

}  // namespace opalwing::platform
