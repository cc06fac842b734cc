#include "shell/win32/dropped_files.h"

#include <string>

namespace opalwing::shell {

std::vector<std::filesystem::path> TakeDroppedFiles(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::filesystem::path> files;
  files.reserve(count);
  std::wstring name;
  for (UINT index = 0; index < count; ++index) {
    const UINT length = DragQueryFileW(drop, index, nullptr, 0);
    if (length == 0) continue;
    name.assign(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, index, name.data(), length + 1);
    files.emplace_back(name.substr(0, copied));
  }
  DragFinish(drop);
  return files;
}

}  // namespace opalwing::shell
