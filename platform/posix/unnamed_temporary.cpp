#include "platform/posix/unnamed_temporary.h"

#include <fcntl.h>

namespace opalwing::platform {

int OpenUnnamedTemporary(int folder_fd, mode_t mode) {
  return ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

}  // namespace opalwing::platform
