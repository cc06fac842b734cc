// Writing a whole file into place over kernel32: the name probed without being touched,
// the bytes written to a temporary file beside it, moved over the name with
// MoveFileExW only when complete.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_files.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {
namespace {

// Whether CREATE_ALWAYS on path would be refused, found without touching the file: the
// same access with no sharing meets the same sharing violation (the open input under
// another name), the same denial (a read-only file), the same missing folder. A link
// (a reparse point) at the name is looked at itself, never followed: the new file
// replaces it.
bool CreateWouldFail(const std::filesystem::path& path) {
  const HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                   nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_FILE_NOT_FOUND;
  const bool regular = IsRegularFile(probe);
  // The read-only attribute asked directly as well: an administrator under Wine may
  // open such a file for writing.
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read_only = !GetFileInformationByHandle(probe, &info) ||
                         (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  CloseHandle(probe);
  return !regular || read_only;
}

}  // namespace

WholeFileWrite WriteWholeFile(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, const InputFile& /*source*/) {
  if (CreateWouldFail(path)) return WholeFileWrite::kNotCreated;
  std::wstring temporary;
  OwnedHandle file(AsNumber(CreateTemporaryBeside(path, temporary)));
  if (!file.IsOpen()) return WholeFileWrite::kNotCreated;
  bool written = WriteAllBytes(file.Get(), bytes, path);
  written = file.Close() && written;
  if (written && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return WholeFileWrite::kWritten;
  }
  DeleteFileW(temporary.c_str());
  return WholeFileWrite::kNotWritten;
}

// The cause is the system's last error at the failure; the steps that tidy up after
// one leave it as it was.
WholeFileWrite WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              const InputFile& source, int& cause) {
  const WholeFileWrite result = WriteWholeFile(path, bytes, source);
  cause = result == WholeFileWrite::kWritten ? 0 : static_cast<int>(GetLastError());
  return result;
}

}  // namespace opalwing::platform
