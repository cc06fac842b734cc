#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {
namespace {

void CloseDescriptor(std::intptr_t& handle) {
  if (handle >= 0) ::close(static_cast<int>(handle));
  handle = -1;
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the new content of path goes: a symbolic link keeps pointing where it did, and
// the file it names is the one replaced.
std::optional<std::filesystem::path> ReplacementTarget(const std::filesystem::path& path,
                                                       const InputFile& source,
                                                       std::optional<mode_t>& mode) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0) {
    // Absent is fine; anything else (a folder on the way, a loop of links) is a refusal.
    if (errno != ENOENT) return std::nullopt;
    return path;
  }
  struct stat input {};
  if (!S_ISREG(existing.st_mode)) return std::nullopt;
  if (::fstat(Descriptor(source.NativeHandle()), &input) == 0 && IsSameFile(input, existing)) {
    return std::nullopt;
  }
  mode = existing.st_mode & 07777;
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return resolved;
}

// A temporary file beside target, hidden by its leading dot, made with mode (less the
// umask, as every new file); its name in name.
int CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode, std::string& name) {
  static unsigned serial = 0;
  // Cut from the native string: path's own parent_path and filename split it into
  // components, a cost paid four times a bank.
  const std::string& whole = target.native();
  const std::size_t name_start = whole.rfind('/') + 1;  // 0 without a folder
  std::string stem = whole.substr(0, name_start);
  stem += '.';
  stem.append(whole, name_start);
  stem += '.';
  // Asked once: a batch makes four temporary files per bank.
  static const std::string process_id = std::to_string(::getpid());
  stem += process_id;
  stem += '.';
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = stem + std::to_string(++serial);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    CloseDescriptor(handle_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}
InputFile::~InputFile() { CloseDescriptor(handle_); }
bool InputFile::IsOpen() const { return handle_ >= 0; }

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

WholeFileWrite WriteWholeFile(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, const InputFile& source) {
  std::optional<mode_t> mode;
  const std::optional<std::filesystem::path> target = ReplacementTarget(path, source, mode);
  if (!target) return WholeFileWrite::kNotCreated;
  // The new file takes the mode of the one it replaces, or the usual mode of a new file.
  std::string temporary;
  const int fd = CreateTemporaryBeside(*target, mode.value_or(0666), temporary);
  if (fd < 0) return WholeFileWrite::kNotCreated;
  bool written = WriteAllBytes(fd, bytes, path);
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temporary.c_str(), target->c_str()) == 0) {
    return WholeFileWrite::kWritten;
  }
  ::unlink(temporary.c_str());
  return WholeFileWrite::kNotWritten;
}

LogFile::LogFile(LogFile&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)) {
  other.handle_ = -1;
}
LogFile& LogFile::operator=(LogFile&& other) noexcept {
  if (this != &other) {
    CloseDescriptor(handle_);
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    other.handle_ = -1;
  }
  return *this;
}
LogFile::~LogFile() { CloseDescriptor(handle_); }
bool LogFile::IsOpen() const { return handle_ >= 0; }

bool LogFile::Write(std::span<const std::uint8_t> bytes) {
  return WriteAllBytes(handle_, bytes, path_);
}

std::optional<LogFile> CreateLogFile(const std::filesystem::path& path) {
  // Not emptied on opening: another program may be writing it. O_NONBLOCK so that a
  // FIFO returns at once; it is turned away below as not a regular file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  LogFile log(fd, path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Held exclusively for the program's life, as Windows' sharing holds it there; the
  // lock goes with the descriptor.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  if (::ftruncate(fd, 0) != 0) return std::nullopt;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return log;
}

}  // namespace opalwing::platform
