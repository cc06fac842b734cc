// An open input file's final path in the page's in-memory file system: the path of the
// node it was opened at, links resolved, as the file system keeps it with the open file.
// Through the POSIX calls it took three path look-ups in JavaScript (fstat, readlink of
// /proc/self/fd and stat), twice a bank.
#include <emscripten.h>

#include <array>

#include "platform/platform.h"

// 0 with the path in into; -1 when the file has no path (removed while open), or the
// path does not fit.
EM_JS(int, opalwing_final_path_of, (int fd, char* into, int room), {
  const stream = FS.getStream(fd);
  if (!stream) return -1;
  const node = stream.node;
  if (!node.parent || !node.parent.contents || node.parent.contents[node.name] !== node) return -1;
  const path = FS.getPath(node);
  if (lengthBytesUTF8(path) + 1 > room) return -1;
  stringToUTF8(path, into, room);
  return 0;
});

namespace opalwing::platform {

std::optional<std::filesystem::path> GetFinalPath(const InputFile& file) {
  std::array<char, 4096> path{};
  if (opalwing_final_path_of(static_cast<int>(file.NativeHandle()), path.data(), static_cast<int>(path.size())) != 0) {
    return std::nullopt;
  }
  return std::filesystem::path(path.data());
}

}  // namespace opalwing::platform
