// An input file on POSIX: opened for reading without blocking, read once from its start,
// and its final path as the kernel names it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"

namespace opalwing::platform {

std::optional<InputFile> OpenInputFile(const std::filesystem::path& path) {
  // O_NONBLOCK so that opening a FIFO with no writer returns at once; it is turned
  // away below as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  InputFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // O_NONBLOCK stays: it has no effect on a regular file's reads.
  return file;
}

ReadResult ReadInputFile(const InputFile& file, std::span<std::uint8_t> buffer) {
  // One request from offset 0; a regular file delivers all it has up to the size.
  ssize_t count = 0;
  do {
    count = ::pread(Descriptor(file.NativeHandle()), buffer.data(), buffer.size(), 0);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return ReadResult{false, 0, errno};
  return ReadResult{true, static_cast<std::uint32_t>(count), 0};
}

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
