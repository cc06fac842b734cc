// An open input file's final path on POSIX, as the kernel names it.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"

namespace opalwing::platform {

std::optional<std::filesystem::path> GetFinalPath(const InputFile& file) {
  // The kernel's own name of the open file: links resolved, as the file was found.
  // A file removed while open has no path: the kernel's name for it is made up.
  struct stat info {};
  if (::fstat(Descriptor(file.NativeHandle()), &info) != 0 || info.st_nlink == 0) {
    return std::nullopt;
  }
  const std::string link = "/proc/self/fd/" + std::to_string(file.NativeHandle());
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size() || target[0] != '/') {
    return std::nullopt;
  }
  target.resize(static_cast<std::size_t>(length));
  // The kernel's text for a file whose opened name was removed, while another link to
  // it remains, is no path of it: only a name that still leads to the file counts.
  struct stat named {};
  if (::stat(target.c_str(), &named) != 0 || !IsSameFile(named, info)) return std::nullopt;
  return std::filesystem::path(target);
}

}  // namespace opalwing::platform
