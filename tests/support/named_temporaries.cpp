#include "tests/support/named_temporaries.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/posix/unnamed_temporary.h"

namespace opalwing::testing {
namespace {

TemporaryKind used_kind = TemporaryKind::kUnnamed;

}  // namespace

void UseTemporaryKind(TemporaryKind kind) { used_kind = kind; }

}  // namespace opalwing::testing

namespace opalwing::platform {

int OpenUnnamedTemporary(int folder_fd, mode_t mode) {
  if (testing::used_kind == testing::TemporaryKind::kNamed) {
    // What a file system without unnamed files answers.
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

}  // namespace opalwing::platform
