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

// A descriptor owned for one scope.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd) : fd_(fd) {}
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OwnedDescriptor& operator=(OwnedDescriptor&&) = delete;
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  ~OwnedDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now, so that a failure of the close itself can be told.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// An output name in its folder, the folder held open so that every later step names
// the entry in that same folder, whatever becomes of the path's folders meanwhile.
struct OutputEntry {
  OwnedDescriptor folder;
  std::string name;
};

std::optional<OutputEntry> OpenOutputEntry(const std::filesystem::path& path) {
  // Cut from the native string: path's own parent_path and filename split it into
  // components, a cost paid four times a bank.
  const std::string& whole = path.native();
  const std::size_t slash = whole.rfind('/');
  const std::string folder_path =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : whole.substr(0, slash));
  // The folder came from the input's final path, so a link there now is not ours.
  const int folder = ::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return std::nullopt;
  OutputEntry entry{OwnedDescriptor(folder), whole.substr(slash + 1)};  // npos + 1 == 0
  if (entry.name.empty()) return std::nullopt;
  return entry;
}

// An existing file that its permissions keep from being written is left as it is, as
// Windows leaves a read-only file: no write permission for this user, or none for
// anyone (which the superuser's access check would pass over).
bool MayReplace(const OutputEntry& entry, const struct stat& existing) {
  if ((existing.st_mode & 0222) == 0) return false;
  return ::faccessat(entry.folder.Get(), entry.name.c_str(), W_OK, AT_EACCESS) == 0;
}

enum class EntryAtName { kAbsent, kReplaceable, kRefused };

// What stands at the output's name, looked at without following a link: a link is
// replaced by the new file itself, and what it points to is never touched. An existing
// file gives the new one its mode.
EntryAtName InspectEntry(const OutputEntry& entry, const InputFile& source, mode_t& mode) {
  struct stat existing {};
  if (::fstatat(entry.folder.Get(), entry.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    // Absent is fine; anything else (a folder on the way, a name too long) is a refusal.
    return errno == ENOENT ? EntryAtName::kAbsent : EntryAtName::kRefused;
  }
  if (S_ISLNK(existing.st_mode)) return EntryAtName::kReplaceable;
  if (!S_ISREG(existing.st_mode)) return EntryAtName::kRefused;
  struct stat input {};
  if (::fstat(Descriptor(source.NativeHandle()), &input) == 0 && IsSameFile(input, existing)) {
    return EntryAtName::kRefused;  // the input under another name
  }
  if (!MayReplace(entry, existing)) return EntryAtName::kRefused;
  mode = existing.st_mode & 07777;
  return EntryAtName::kReplaceable;
}

// A temporary name of a short fixed form, so that it fits wherever the output's own
// name fits, hidden by its leading dot.
std::string NextTemporaryName() {
  static unsigned serial = 0;
  return ".opalwing-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
}

constexpr int kTemporaryNameAttempts = 16;

// A new named temporary file in the output's folder; its name in name.
int CreateNamedTemporary(const OutputEntry& entry, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    name = NextTemporaryName();
    const int fd = ::openat(entry.folder.Get(), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Links the complete unnamed file fd into the output's folder as name.
bool LinkUnnamed(int fd, const OutputEntry& entry, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), entry.folder.Get(), name.c_str(),
                  AT_SYMLINK_FOLLOW) == 0;
}

// Names the complete unnamed file: straight at the output's name when nothing stands
// there, otherwise under a temporary name that then replaces whatever is at the name.
bool PublishUnnamed(int fd, const OutputEntry& entry, EntryAtName at_name) {
  if (at_name == EntryAtName::kAbsent) {
    if (LinkUnnamed(fd, entry, entry.name)) return true;
    if (errno != EEXIST) return false;
  }
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const std::string temporary = NextTemporaryName();
    if (!LinkUnnamed(fd, entry, temporary)) {
      if (errno == EEXIST) continue;
      return false;
    }
    const int folder = entry.folder.Get();
    if (::renameat(folder, temporary.c_str(), folder, entry.name.c_str()) == 0) return true;
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return false;
}

// Writes through an unnamed file (O_TMPFILE): until it is complete and named, a crash
// leaves nothing behind.
std::optional<WholeFileWrite> WriteThroughUnnamed(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes,
                                                  const OutputEntry& entry, EntryAtName at_name,
                                                  mode_t mode) {
  OwnedDescriptor file(::openat(entry.folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (file.Get() < 0) return std::nullopt;  // not on this file system: the caller names one
  if (!WriteAllBytes(file.Get(), bytes, path) || !PublishUnnamed(file.Get(), entry, at_name)) {
    return WholeFileWrite::kNotWritten;
  }
  return WholeFileWrite::kWritten;
}

// Writes through a named temporary file, renamed over the output's name when complete.
WholeFileWrite WriteThroughNamed(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes, const OutputEntry& entry,
                                 mode_t mode) {
  std::string temporary;
  OwnedDescriptor file(CreateNamedTemporary(entry, mode, temporary));
  if (file.Get() < 0) return WholeFileWrite::kNotCreated;
  bool written = WriteAllBytes(file.Get(), bytes, path);
  written = file.Close() && written;
  const int folder = entry.folder.Get();
  if (written && ::renameat(folder, temporary.c_str(), folder, entry.name.c_str()) == 0) {
    return WholeFileWrite::kWritten;
  }
  ::unlinkat(folder, temporary.c_str(), 0);
  return WholeFileWrite::kNotWritten;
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

WholeFileWrite WriteWholeFile(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, const InputFile& source) {
  const std::optional<OutputEntry> entry = OpenOutputEntry(path);
  if (!entry) return WholeFileWrite::kNotCreated;
  // The new file takes the mode of the one it replaces, or the usual mode of a new file.
  mode_t mode = 0666;
  const EntryAtName at_name = InspectEntry(*entry, source, mode);
  if (at_name == EntryAtName::kRefused) return WholeFileWrite::kNotCreated;
  if (const auto unnamed = WriteThroughUnnamed(path, bytes, *entry, at_name, mode)) {
    return *unnamed;
  }
  return WriteThroughNamed(path, bytes, *entry, mode);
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
  // FIFO returns at once; it is turned away below as not a regular file. A link at the
  // name is never followed (O_NOFOLLOW fails on it): the program then runs without a log.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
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
