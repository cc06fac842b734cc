// How the log's bytes reach its file on Windows: each entry at once, as it is made.
#include "platform/platform.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

// Nothing is held for a log here: each entry is written at once.
LogFile& LogFile::operator=(LogFile&& other) noexcept = default;
LogFile::~LogFile() = default;

bool LogFile::Write(std::span<const std::uint8_t> bytes) {
  return WriteAllBytes(handle_.Get(), bytes, path_);
}

}  // namespace opalwing::platform
