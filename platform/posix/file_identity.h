// Whether two stat results are one file, shared by the POSIX and the page's files.
#pragma once

#include <sys/stat.h>

namespace opalwing::platform {

inline bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace opalwing::platform
