// The system's side of a descriptor on POSIX: its close, the write that every file
// write ends in, the words for a failure's code, and the standard descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

bool OwnedHandle::Close() {
  const std::intptr_t handle = std::exchange(handle_, kNone);
  return handle == kNone || ::close(Descriptor(handle)) == 0;
}

bool WriteToSystem(std::intptr_t handle, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(Descriptor(handle), bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

std::string DescribeSystemError(int code) { return std::strerror(code); }

void ReserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only, so that a write there still fails as on a closed descriptor; open
    // takes the lowest free number, which is this one.
    const int reserved = ::open("/dev/null", O_RDONLY);
    if (reserved >= 0 && reserved != fd) ::close(reserved);
  }
}

}  // namespace opalwing::platform
