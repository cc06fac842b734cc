// A file the user names for an output on POSIX: looked at before it is written, a pipe
// or a terminal written as a stream.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {
namespace {

bool IsStandardOutput(const struct stat& file) {
  struct stat output {};
  return ::fstat(STDOUT_FILENO, &output) == 0 && IsSameFile(output, file);
}

// A terminal is told by asking it: a character device that is none (/dev/null, a disk)
// is not one. Opened without waiting and without becoming the controlling terminal.
bool IsTerminal(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  return terminal;
}

}  // namespace

NamedOutput ResolveNamedOutput(const std::filesystem::path& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    return errno == ENOENT ? NamedOutput{NamedOutputKind::kWholeFile, path} : NamedOutput{};
  }
  struct stat target = named;
  if (S_ISLNK(named.st_mode) && ::stat(path.c_str(), &target) != 0) return NamedOutput{};
  // Standard output under any name of it (/dev/stdout, /proc/self/fd/1) is written as
  // standard output, whatever it is, so that a redirection keeps its meaning.
  if (S_ISLNK(named.st_mode) && IsStandardOutput(target)) return NamedOutput{NamedOutputKind::kStandardOutput, path};
  if (S_ISFIFO(target.st_mode) || (S_ISCHR(target.st_mode) && IsTerminal(path))) {
    return NamedOutput{NamedOutputKind::kStream, path};
  }
  if (!S_ISREG(target.st_mode)) return NamedOutput{};
  if (!S_ISLNK(named.st_mode)) return NamedOutput{NamedOutputKind::kWholeFile, path};
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  return error ? NamedOutput{} : NamedOutput{NamedOutputKind::kWholeFile, resolved};
}

bool WriteToStream(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  OwnedHandle stream(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!stream.IsOpen()) return false;
  struct stat opened {};
  // Only what was looked at is written: a regular file swapped in meanwhile is not.
  if (::fstat(Descriptor(stream), &opened) != 0 || S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) return false;
  const bool written = WriteToSystem(stream.Get(), bytes);
  return stream.Close() && written;
}

}  // namespace opalwing::platform
