// An input file over kernel32: CreateFileW shared for reading, one ReadFile from its
// start.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_files.h"

namespace opalwing::platform {

bool IsRegularFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<InputFile> OpenInputFile(const std::filesystem::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  if (!IsRegularFile(handle)) {
    CloseHandle(handle);
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  return InputFile(AsNumber(handle));
}

ReadResult ReadInputFile(const InputFile& file, std::span<std::uint8_t> buffer) {
  // An all-zero OVERLAPPED on a synchronous handle: one read from offset 0.
  OVERLAPPED from_start{};
  DWORD count = 0;
  if (ReadFile(AsHandle(file.NativeHandle()), buffer.data(), static_cast<DWORD>(buffer.size()),
               &count, &from_start)) {
    return ReadResult{.ok = true, .count = count, .error_code = 0};
  }
  const DWORD error = GetLastError();
  // With an offset given, a read at the end of the file (an empty file) reports
  // ERROR_HANDLE_EOF; that is zero bytes read, not a failure.
  if (error == ERROR_HANDLE_EOF) return ReadResult{.ok = true, .count = 0, .error_code = 0};
  return ReadResult{.ok = false, .count = 0, .error_code = static_cast<int>(error)};
}

}  // namespace opalwing::platform
