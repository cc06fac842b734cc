#include "platform/posix/log_writes.h"

#include "platform/write_all_bytes.h"

namespace opalwing::platform {

bool WriteLogBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path) {
  return WriteAllBytes(handle, bytes, path);
}

void FinishLogWrites(std::intptr_t /*handle*/) {}

}  // namespace opalwing::platform
