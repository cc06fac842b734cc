// The file operations of platform.h over kernel32: CreateFileW, ReadFile, WriteFile,
// GetFinalPathNameByHandleW and CloseHandle.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/write_faults.h"

namespace opalwing::platform {
namespace {

constexpr std::intptr_t kNoHandle = -1;  // INVALID_HANDLE_VALUE as a number

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t AsNumber(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

void CloseIfOpen(std::intptr_t& handle) {
  if (handle != kNoHandle) CloseHandle(AsHandle(handle));
  handle = kNoHandle;
}

// A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, but a device name
// (NUL, CON, a pipe) opens like a file; only a file on a disk is taken.
bool IsRegularFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The test seam's limit for this handle's file, looked up only while one is armed.
std::optional<std::size_t> InjectedWriteLimit(HANDLE handle) {
  if (!WriteFaultsArmed()) return std::nullopt;
  wchar_t name[MAX_PATH * 4];
  const DWORD length = GetFinalPathNameByHandleW(handle, name, MAX_PATH * 4, 0);
  if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
  return WriteFaultLimit(std::filesystem::path(std::wstring(name, length)));
}

bool WriteWhole(HANDLE handle, std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) !=
         FALSE;
}

// Long enough for every final path the naming rule can use; a longer one is still
// returned whole, and the caller decides what to do with it.
constexpr DWORD kFinalPathUnits = 1024;

}  // namespace

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) {
  other.handle_ = kNoHandle;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    CloseIfOpen(handle_);
    handle_ = other.handle_;
    other.handle_ = kNoHandle;
  }
  return *this;
}

InputFile::~InputFile() { CloseIfOpen(handle_); }

bool InputFile::IsOpen() const { return handle_ != kNoHandle; }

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

OutputFile::OutputFile(OutputFile&& other) noexcept : handle_(other.handle_) {
  other.handle_ = kNoHandle;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    CloseIfOpen(handle_);
    handle_ = other.handle_;
    other.handle_ = kNoHandle;
  }
  return *this;
}

OutputFile::~OutputFile() { CloseIfOpen(handle_); }

bool OutputFile::IsOpen() const { return handle_ != kNoHandle; }

bool OutputFile::Write(std::span<const std::uint8_t> bytes) {
  const HANDLE handle = AsHandle(handle_);
  const std::optional<std::size_t> limit = InjectedWriteLimit(handle);
  if (limit && *limit < bytes.size()) {
    // The part before the fault reaches the file for real, as on a disk that fills up.
    if (!WriteWhole(handle, bytes.first(*limit))) return false;
    SetLastError(ERROR_DISK_FULL);
    return false;
  }
  // One WriteFile for the whole length; the count written is not compared.
  return WriteWhole(handle, bytes);
}

std::optional<OutputFile> CreateOutputFile(const std::filesystem::path& path,
                                           OutputSharing sharing) {
  const DWORD share_mode = sharing == OutputSharing::kRead ? FILE_SHARE_READ : 0;
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, share_mode, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  return OutputFile(AsNumber(handle));
}

}  // namespace opalwing::platform
