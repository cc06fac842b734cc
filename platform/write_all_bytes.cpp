#include "platform/write_all_bytes.h"

namespace opalwing::platform {

bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& /*path*/) {
  return WriteToSystem(handle, bytes);
}

}  // namespace opalwing::platform
