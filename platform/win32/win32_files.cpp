// The file operations of platform.h over kernel32: CreateFileW, ReadFile, WriteFile,
// GetFinalPathNameByHandleW, MoveFileExW and CloseHandle.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/temporary_name.h"
#include "platform/text_encoding.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t AsNumber(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, but a device name
// (NUL, CON, a pipe) opens like a file; only a file on a disk is taken.
bool IsRegularFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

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

// A new temporary file beside path, its name in name: a short fixed form, so that it
// fits wherever the output's own name fits.
HANDLE CreateTemporaryBeside(const std::filesystem::path& path, std::wstring& name) {
  const std::wstring& whole = path.native();
  const std::wstring folder = whole.substr(0, whole.find_last_of(L"\\/") + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = folder + std::filesystem::path(NextTemporaryName()).wstring();
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// Long enough for every final path the naming rule can use; a longer one is still
// returned whole, and the caller decides what to do with it.
constexpr DWORD kFinalPathUnits = 1024;

}  // namespace

std::string TemporaryMachine() { return "win"; }

std::string NextTemporaryName() {
  static unsigned serial = 0;
  return TemporaryName(TemporaryMachine(), GetCurrentProcessId(), ++serial);
}

bool OwnedHandle::Close() {
  const std::intptr_t handle = std::exchange(handle_, kNone);
  return handle == kNone || CloseHandle(AsHandle(handle)) != FALSE;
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

bool WriteToSystem(std::intptr_t handle, std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  return WriteFile(AsHandle(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr) != FALSE &&
         written == bytes.size();
}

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

std::string DescribeSystemError(int code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text != nullptr ? text : L"", length);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.')) words.pop_back();
  if (words.empty()) return "error " + std::to_string(code);
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(words.data()), words.size()));
}

// Nothing is held for a log here: each entry is written at once.
LogFile& LogFile::operator=(LogFile&& other) noexcept = default;
LogFile::~LogFile() = default;

bool LogFile::Write(std::span<const std::uint8_t> bytes) {
  return WriteAllBytes(handle_.Get(), bytes, path_);
}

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

// A name the user gives is written whole as before; "-" (standard output) is the
// command line's own matter.
NamedOutput ResolveNamedOutput(const std::filesystem::path& path) {
  return NamedOutput{NamedOutputKind::kWholeFile, path};
}

bool WriteToStream(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const HANDLE stream = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (stream == INVALID_HANDLE_VALUE) return false;
  OwnedHandle owned(AsNumber(stream));
  const bool written = WriteToSystem(owned.Get(), bytes);
  return owned.Close() && written;
}

void ReserveStandardDescriptors() {}

}  // namespace opalwing::platform
