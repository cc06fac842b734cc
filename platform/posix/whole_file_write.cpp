// Writing a whole file into place on a system that other programs share: the folder
// held open, the name looked at without following a link, the bytes written to an
// unnamed (or short-named) temporary file that is named only when complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/unnamed_temporary.h"
#include "platform/temporary_name.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {
namespace {

// An output name in its folder, the folder held open so that every later step names
// the entry in that same folder, whatever becomes of the path's folders meanwhile.
struct OutputEntry {
  OwnedHandle folder;
  std::string name;
  std::string folder_path;
};

std::optional<OutputEntry> OpenOutputEntry(const std::filesystem::path& path) {
  // Cut from the native string: path's own parent_path and filename split it into
  // components, a cost paid four times a bank.
  const std::string& whole = path.native();
  const std::size_t slash = whole.rfind('/');
  const std::string folder_path =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : whole.substr(0, slash));
  // The folder came from the input's final path, so a link there now is not ours. Held
  // only for look-ups (O_PATH), so that a folder the user may write in but not list (a
  // drop box, mode 1733) takes outputs as any other does.
  const int folder = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return std::nullopt;
  OutputEntry entry{OwnedHandle(folder), whole.substr(slash + 1), folder_path};  // npos + 1 == 0
  if (entry.name.empty()) return std::nullopt;
  return entry;
}

enum class EntryAtName { kAbsent, kReplaceable, kRefused };

// The mode of the new file: that of the file it replaces, or the usual mode of a new
// file, which the umask narrows.
struct NewFileMode {
  mode_t bits = 0666;
  bool kept = false;  // taken from the file replaced
};

// The umask narrows the mode given when a file is created; a file that takes an
// earlier one's place gets that file's permission bits as they were, never its setuid,
// setgid or sticky bit (in a shared folder another user would choose them for our
// file). Where the file system refuses (one without modes), the narrower mode stands.
void KeepEarlierMode(int fd, const NewFileMode& mode) {
  if (mode.kept) (void)::fchmod(fd, mode.bits);
}

// What stands at the output's name, looked at without following a link: a link is
// replaced by the new file itself, and what it points to is never touched. An existing
// file gives the new one its mode.
EntryAtName InspectEntry(const OutputEntry& entry, const InputFile& source, NewFileMode& mode, int& cause) {
  struct stat existing {};
  if (::fstatat(Descriptor(entry.folder), entry.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    // Absent is fine; anything else (a folder on the way, a name too long) is a refusal.
    cause = errno;
    return errno == ENOENT ? EntryAtName::kAbsent : EntryAtName::kRefused;
  }
  if (S_ISLNK(existing.st_mode)) return EntryAtName::kReplaceable;
  // Beyond the shared rule, a file that this user may not write is left as it is too
  // (a write bit for anyone is not enough: the superuser's access check passes over it).
  // The cause is told in the system's words: a folder, the input itself, a file that
  // may not be written, another kind of file.
  if (!MayReplaceRegularFile(existing, source)) {
    cause = S_ISDIR(existing.st_mode) ? EISDIR : !S_ISREG(existing.st_mode) ? EINVAL
            : (existing.st_mode & 0222) == 0                                 ? EACCES
                                                                             : EBUSY;
    return EntryAtName::kRefused;
  }
  if (::faccessat(Descriptor(entry.folder), entry.name.c_str(), W_OK, AT_EACCESS) != 0) {
    cause = errno;
    return EntryAtName::kRefused;
  }
  mode = NewFileMode{.bits = static_cast<mode_t>(existing.st_mode & 0777), .kept = true};
  return EntryAtName::kReplaceable;
}

constexpr int kTemporaryNameAttempts = 16;

// A new named temporary file in the output's folder; its name in name.
int CreateNamedTemporary(const OutputEntry& entry, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    name = NextTemporaryName();
    const int fd = ::openat(Descriptor(entry.folder), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Links the complete unnamed file fd into the output's folder as name.
bool LinkUnnamed(int fd, const OutputEntry& entry, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), Descriptor(entry.folder), name.c_str(),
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
    const int folder = Descriptor(entry.folder);
    if (::renameat(folder, temporary.c_str(), folder, entry.name.c_str()) == 0) return true;
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return false;
}

// The system's code of a step that failed, kept from the first failure on: the steps
// that tidy up afterwards change errno.
bool Noted(bool done, int& cause) {
  if (!done && cause == 0) cause = errno;
  return done;
}

// Writes through an unnamed file (O_TMPFILE): until it is complete and named, a crash
// leaves nothing behind.
std::optional<WholeFileWrite> WriteThroughUnnamed(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes,
                                                  const OutputEntry& entry, EntryAtName at_name,
                                                  const NewFileMode& mode, int& cause) {
  OwnedHandle file(OpenUnnamedTemporary(Descriptor(entry.folder), mode.bits));
  if (!file.IsOpen()) return std::nullopt;  // not on this file system: the caller names one
  KeepEarlierMode(Descriptor(file), mode);
  const bool published = Noted(WriteAllBytes(file.Get(), bytes, path), cause) &&
                         Noted(PublishUnnamed(Descriptor(file), entry, at_name), cause);
  // A file system that writes late (NFS) reports a lost write at the close: the output
  // then does not count as written, as on the named path.
  const bool closed = Noted(file.Close(), cause);
  return published && closed ? WholeFileWrite::kWritten : WholeFileWrite::kNotWritten;
}

// Writes through a named temporary file, renamed over the output's name when complete.
WholeFileWrite WriteThroughNamed(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes, const OutputEntry& entry,
                                 const NewFileMode& mode, int& cause) {
  std::string temporary;
  OwnedHandle file(CreateNamedTemporary(entry, mode.bits, temporary));
  if (!Noted(file.IsOpen(), cause)) return WholeFileWrite::kNotCreated;
  KeepEarlierMode(Descriptor(file), mode);
  bool written = Noted(WriteAllBytes(file.Get(), bytes, path), cause);
  written = Noted(file.Close(), cause) && written;
  const int folder = Descriptor(entry.folder);
  if (written && Noted(::renameat(folder, temporary.c_str(), folder, entry.name.c_str()) == 0, cause)) {
    return WholeFileWrite::kWritten;
  }
  ::unlinkat(folder, temporary.c_str(), 0);
  return WholeFileWrite::kNotWritten;
}

}  // namespace

WholeFileWrite WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              const InputFile& source, int& cause) {
  cause = 0;
  const std::optional<OutputEntry> entry = OpenOutputEntry(path);
  if (!Noted(entry.has_value(), cause)) return WholeFileWrite::kNotCreated;
  RemoveStaleTemporaries(Descriptor(entry->folder), entry->folder_path);
  NewFileMode mode;
  const EntryAtName at_name = InspectEntry(*entry, source, mode, cause);
  if (at_name == EntryAtName::kRefused) return WholeFileWrite::kNotCreated;
  cause = 0;
  if (const auto unnamed = WriteThroughUnnamed(path, bytes, *entry, at_name, mode, cause)) {
    return *unnamed;
  }
  cause = 0;
  return WriteThroughNamed(path, bytes, *entry, mode, cause);
}

WholeFileWrite WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              const InputFile& source) {
  int cause = 0;
  return WriteWholeFile(path, bytes, source, cause);
}

}  // namespace opalwing::platform
