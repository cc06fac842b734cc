// The log's file over kernel32: made new at its name each time, shared for reading only
// while open, and never the file an earlier name led to.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_files.h"

namespace opalwing::platform {
namespace {

// A file of a folder, told apart by its volume and its index on that volume.
struct FileIndex {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIndex&) const = default;
};

std::optional<FileIndex> IndexOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return FileIndex{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// What stands at the log's name, looked at itself (a link is not followed): nothing,
// or a regular file that may be replaced; a folder, a link, a device and a read-only
// file are refused.
bool MayReplaceLog(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  constexpr DWORD kRefused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                             FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE;
  return (attributes & kRefused) == 0;
}

}  // namespace

// The Windows program holds no folder but the working one (HeldFolder's empty form),
// from which the name is looked up. A file opened by name is never emptied: the log is
// a new file, moved over the earlier one, then opened again at its name and taken only
// if it is still that new file (whatever was swapped in meanwhile is left unwritten).
std::optional<LogFile> CreateLogFile(const HeldFolder& folder, const std::filesystem::path& name) {
  const std::filesystem::path path = folder.Path() / name;
  if (!MayReplaceLog(path)) return std::nullopt;
  std::wstring temporary;
  std::optional<FileIndex> made;
  {
    OwnedHandle file(AsNumber(CreateTemporaryBeside(path, temporary)));
    if (!file.IsOpen()) return std::nullopt;
    made = IndexOf(AsHandle(file.Get()));
  }
  // A log that another program holds open, without sharing its deletion, refuses the
  // move: that program keeps its log.
  if (!made || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    return std::nullopt;
  }
  // Shared for reading only: a second program's log over this one fails while it is
  // open, and no name of it can be taken away.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  LogFile log(AsNumber(handle), path);
  if (IndexOf(handle) != made) return std::nullopt;
  return log;
}

bool IsFileAtName(const std::filesystem::path& path, const HeldFolder& folder,
                  const std::filesystem::path& name) {
  // Opened for no access and sharing everything: only the file's identity is asked.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const auto index_at = [](const std::filesystem::path& at, DWORD flags) -> std::optional<FileIndex> {
    const HANDLE handle = CreateFileW(at.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIndex> index = IndexOf(handle);
    CloseHandle(handle);
    return index;
  };
  const std::optional<FileIndex> named = index_at(folder.Path() / name, FILE_FLAG_OPEN_REPARSE_POINT);
  return named && index_at(path, 0) == named;
}

}  // namespace opalwing::platform
