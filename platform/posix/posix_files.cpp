#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/file_identity.h"
#include "platform/posix/log_writes.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

bool OwnedHandle::Close() {
  const std::intptr_t handle = std::exchange(handle_, kNone);
  return handle == kNone || ::close(Descriptor(handle)) == 0;
}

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

LogFile& LogFile::operator=(LogFile&& other) noexcept {
  if (this != &other) {
    FinishLogWrites(handle_.Get());
    handle_ = std::move(other.handle_);
    path_ = std::move(other.path_);
  }
  return *this;
}
LogFile::~LogFile() { FinishLogWrites(handle_.Get()); }

bool LogFile::Write(std::span<const std::uint8_t> bytes) {
  return WriteLogBytes(handle_.Get(), bytes, path_);
}

namespace {

// Where the log's name is looked up: the held folder, or the working folder.
int FolderDescriptor(const HeldFolder& folder) {
  return folder.IsWorkingFolder() ? AT_FDCWD : Descriptor(folder.NativeHandle());
}

// The log's name opened in its folder for writing, never through a link (O_NOFOLLOW
// fails on one), and held exclusively for the program's life, as Windows' sharing holds
// it there (the lock goes with the descriptor). O_NONBLOCK so that a FIFO returns at
// once; it is turned away as not a regular file. The descriptor, or -1.
int OpenLockedLog(int folder, const char* name, int extra_flags, struct stat& info) {
  const int fd = ::openat(folder, name,
                          O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | extra_flags, 0666);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<LogFile> CreateLogFile(const HeldFolder& folder, const std::filesystem::path& name) {
  const int at = FolderDescriptor(folder);
  const std::filesystem::path shown = folder.Path() / name;
  // Not emptied on opening: another program may be writing it.
  struct stat info {};
  int fd = OpenLockedLog(at, name.c_str(), 0, info);
  if (fd < 0) return std::nullopt;
  LogFile log(fd, shown);
  // Without any write bit it is left as it is, as an output is, though root could
  // still write it.
  if ((info.st_mode & 0222) == 0) return std::nullopt;
  if (info.st_nlink > 1) {
    // The name shares its file with another (a hard link, a backup made with cp -al):
    // that file keeps its bytes, and the log name gets a new file of its own. Only
    // the entry that was opened is removed.
    struct stat named {};
    if (::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !IsSameFile(named, info) || ::unlinkat(at, name.c_str(), 0) != 0) {
      return std::nullopt;
    }
    fd = OpenLockedLog(at, name.c_str(), O_EXCL, info);
    if (fd < 0) return std::nullopt;
    log = LogFile(fd, shown);
  }
  if (::ftruncate(fd, 0) != 0) return std::nullopt;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return log;
}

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
