#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/file_identity.h"
#include "platform/posix/log_writes.h"
#include "platform/temporary_name.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

std::string TemporaryMachine() {
#ifdef __EMSCRIPTEN__
  return "web";
#else
  // A name longer than the buffer is cut: the hash only has to tell machines apart.
  char host[256] = {};
  (void)::gethostname(host, sizeof host - 1);
  std::uint32_t hash = 2166136261u;  // FNV-1a, 32 bits: offset basis and prime
  for (const char* c = host; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
  return tag;
#endif
}

std::string NextTemporaryName() {
  static const std::string machine = TemporaryMachine();
  static unsigned serial = 0;
  return TemporaryName(machine, static_cast<unsigned long>(::getpid()), ++serial);
}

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

// Held exclusively for the program's life, as Windows' sharing holds the log there (the
// lock goes with the descriptor), so that a second program leaves it alone.
bool LockLog(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// What stands at the log's name, looked at without following a link. A log of an
// earlier run is replaced, never written: its descriptor is held here only so that its
// lock (another running program's log) is kept while the new log takes its name.
enum class EarlierLog { kAbsent, kReplaceable, kRefused, kChanged };

EarlierLog InspectEarlierLog(int at, const char* name, OwnedHandle& held, mode_t& mode) {
  struct stat named {};
  if (::fstatat(at, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? EarlierLog::kAbsent : EarlierLog::kRefused;
  }
  // A link, a folder, a FIFO, a device; a file without any write bit, left as it is
  // though root could still write it, as an output is.
  if (!S_ISREG(named.st_mode) || (named.st_mode & 0222) == 0) return EarlierLog::kRefused;
  // Opened for writing, so that a file this user may not write is refused as before;
  // nothing is ever written through it, and it is never emptied.
  held = OwnedHandle(::openat(at, name, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat opened {};
  if (!held.IsOpen()) return errno == ENOENT ? EarlierLog::kChanged : EarlierLog::kRefused;
  if (::fstat(Descriptor(held), &opened) != 0 || !IsSameFile(opened, named)) return EarlierLog::kChanged;
  if (!LockLog(Descriptor(held))) return EarlierLog::kRefused;
  // Locked only after another program may have taken the name for a new log of its own.
  struct stat still {};
  if (::fstatat(at, name, &still, AT_SYMLINK_NOFOLLOW) != 0 || !IsSameFile(still, opened)) {
    return EarlierLog::kChanged;
  }
  mode = static_cast<mode_t>(named.st_mode & 0777);
  return EarlierLog::kReplaceable;
}

// A new, locked, empty file under a temporary name in the log's folder; its name in
// temporary.
OwnedHandle CreateLogTemporary(int at, mode_t mode, bool keep_mode, std::string& temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = NextTemporaryName();
    OwnedHandle file(::openat(at, temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file.IsOpen()) {
      if (errno == EEXIST) continue;
      return {};
    }
    // The umask narrows a new file's mode; the log that takes an earlier one's place
    // keeps its permission bits.
    if (keep_mode) (void)::fchmod(Descriptor(file), mode);
    if (!LockLog(Descriptor(file))) break;
    return file;
  }
  if (!temporary.empty()) ::unlinkat(at, temporary.c_str(), 0);
  return {};
}

constexpr int kLogAttempts = 8;

}  // namespace

std::optional<LogFile> CreateLogFile(const HeldFolder& folder, const std::filesystem::path& name) {
  const int at = FolderDescriptor(folder);
  const std::filesystem::path shown = folder.Path() / name;
  // A file opened by name is never emptied: whatever the name leads to as it is opened
  // (a hard link to another file, swapped in and out by another program) keeps its
  // bytes. The log is always a new file, named over the earlier one once it is locked.
  for (int attempt = 0; attempt < kLogAttempts; ++attempt) {
    OwnedHandle earlier;
    mode_t mode = 0666;
    const EarlierLog at_name = InspectEarlierLog(at, name.c_str(), earlier, mode);
    if (at_name == EarlierLog::kRefused) return std::nullopt;
    if (at_name == EarlierLog::kChanged) continue;
    std::string temporary;
    OwnedHandle file = CreateLogTemporary(at, mode, at_name == EarlierLog::kReplaceable, temporary);
    if (!file.IsOpen()) return std::nullopt;
    if (::renameat(at, temporary.c_str(), at, name.c_str()) != 0) {
      ::unlinkat(at, temporary.c_str(), 0);
      return std::nullopt;
    }
    return LogFile(file.Release(), shown);
  }
  return std::nullopt;
}

bool IsFileAtName(const std::filesystem::path& path, const HeldFolder& folder,
                  const std::filesystem::path& name) {
  struct stat named {};
  struct stat file {};
  return ::fstatat(FolderDescriptor(folder), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::stat(path.c_str(), &file) == 0 && IsSameFile(named, file);
}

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
