// Writing a whole file into place in the page's in-memory file system. No other
// program shares it, no link is made in it but by us (and we make none), and a crash
// takes the whole file system with it. So the guards of a shared system (a held
// folder, an unnamed file, a rename for every file) protect nothing here, while each of
// them costs the page a path look-up in JavaScript, and each name it does not find an
// exception there. What the user can see stays the same: the same outputs refused, and
// a write that fails leaves the previous file, or none.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/temporary_name.h"
#include "platform/write_all_bytes.h"

// A new file made whole where nothing stands at the name, in one step of the in-memory
// file system's own: its folder looked up once, the file's node made in it and given
// its bytes. Through open() each new file cost two failed look-ups (each a JavaScript
// exception) and two walks of its path. Gives 0 when written; -1 when something stands
// at the name; -2 when the folder is not of the in-memory kind (the general way is
// taken then); else the errno of the refusal.
EM_JS(int, opalwing_make_new_file, (const char* path, const unsigned char* bytes, unsigned size), {
  const whole = UTF8ToString(path);
  const slash = whole.lastIndexOf('/');
  let folder;
  try {
    folder = FS.lookupPath(whole.slice(0, slash) || '/', { follow: true }).node;
  } catch (e) {
    return e.errno || 44;
  }
  if (!FS.isDir(folder.mode)) return 54;
  if (folder.node_ops.mknod !== MEMFS.node_ops.mknod) return -2;
  const name = whole.slice(slash + 1);
  if (Object.prototype.hasOwnProperty.call(folder.contents, name)) return -1;
  const refused = FS.nodePermissions(folder, 'wx');
  if (refused) return refused;
  const node = folder.node_ops.mknod(folder, name, 438 | 32768, 0);  // 0666, a regular file
  node.contents = HEAPU8.slice(bytes, bytes + size);
  node.usedBytes = size;
  return 0;
});

namespace opalwing::platform {
namespace {

constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Writes bytes to the new file fd at path and closes it; a failure removes the file.
WholeFileWrite FillNewFile(int fd, const std::string& path, std::span<const std::uint8_t> bytes,
                           const std::filesystem::path& shown_path) {
  bool written = WriteAllBytes(fd, bytes, shown_path);
  written = ::close(fd) == 0 && written;
  if (written) return WholeFileWrite::kWritten;
  ::unlink(path.c_str());
  return WholeFileWrite::kNotWritten;
}

// The mode that the new file takes from what stands at path, or nothing when that is
// refused: not a regular file or a link, the open input itself, or a file that no one
// may write (the in-memory file system knows no users: a write bit for anyone is one
// for all).
std::optional<mode_t> ReplaceableMode(const std::string& path, const InputFile& source) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) != 0) return std::nullopt;
  if (S_ISLNK(existing.st_mode)) return mode_t{0666};  // the link itself is replaced
  if (!MayReplaceRegularFile(existing, source)) return std::nullopt;
  return existing.st_mode & 0777;  // the permission bits only, as on a shared system
}

// A file that stands at the name is replaced by a complete new one, renamed over it,
// so that a failed write leaves it as it was; and a download of it that the page
// still offers keeps its bytes.
WholeFileWrite ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           mode_t mode, const std::filesystem::path& shown_path) {
  const std::size_t slash = path.rfind('/');
  const std::string temporary =
      path.substr(0, slash + 1) + NextTemporaryName();  // npos + 1 == 0
  const int fd = ::open(temporary.c_str(), kNewFileFlags, mode);
  if (fd < 0) return WholeFileWrite::kNotCreated;
  const WholeFileWrite filled = FillNewFile(fd, temporary, bytes, shown_path);
  if (filled != WholeFileWrite::kWritten) return filled;
  if (::rename(temporary.c_str(), path.c_str()) == 0) return WholeFileWrite::kWritten;
  ::unlink(temporary.c_str());
  return WholeFileWrite::kNotWritten;
}

}  // namespace

WholeFileWrite WriteWholeFile(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, const InputFile& source) {
  // Most outputs are new: made whole at once where nothing stands at the name (a link
  // included).
  const std::string& native = path.native();
  const int made = opalwing_make_new_file(native.c_str(), bytes.data(), static_cast<unsigned>(bytes.size()));
  if (made == 0) return WholeFileWrite::kWritten;
  if (made > 0) {
    errno = made;
    return WholeFileWrite::kNotCreated;
  }
  if (made == -2) {
    const int fd = ::open(native.c_str(), kNewFileFlags, 0666);
    if (fd >= 0) return FillNewFile(fd, native, bytes, path);
    if (errno != EEXIST) return WholeFileWrite::kNotCreated;
  }
  const std::optional<mode_t> mode = ReplaceableMode(native, source);
  if (!mode) return WholeFileWrite::kNotCreated;
  return ReplaceFile(native, bytes, *mode, path);
}

// The page says no cause; the system's last word stands for it.
WholeFileWrite WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              const InputFile& source, int& cause) {
  const WholeFileWrite result = WriteWholeFile(path, bytes, source);
  cause = result == WholeFileWrite::kWritten ? 0 : errno;
  return result;
}

}  // namespace opalwing::platform
