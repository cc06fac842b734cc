// The log's file on POSIX: made new at its name each time, locked for the program's
// life, and never the file an earlier name led to.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/temporary_name.h"

namespace opalwing::platform {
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

}  // namespace opalwing::platform
