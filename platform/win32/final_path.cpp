// An open input file's final path, from GetFinalPathNameByHandleW.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_files.h"

namespace opalwing::platform {
namespace {

// Long enough for every final path the naming rule can use; a longer one is still
// returned whole, and the caller decides what to do with it.
constexpr DWORD kFinalPathUnits = 1024;

}  // namespace

std::optional<std::filesystem::path> GetFinalPath(const InputFile& file) {
  const HANDLE handle = AsHandle(file.NativeHandle());
  std::vector<wchar_t> buffer(kFinalPathUnits);
  // Flags 0: the normalised name in its \\?\C:\ (or \\?\UNC\) long-path form.
  DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(),
                                           static_cast<DWORD>(buffer.size()), 0);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);  // the first answer was the size needed
    length = GetFinalPathNameByHandleW(handle, buffer.data(),
                                       static_cast<DWORD>(buffer.size()), 0);
  }
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  return std::filesystem::path(std::wstring(buffer.data(), length));
}

}  // namespace opalwing::platform
