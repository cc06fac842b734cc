#include "win32_test_folder.h"

#include <system_error>

namespace opalwing::platform::testing {

TestFolder::TestFolder() {
  static int serial = 0;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / (L"opalwing-platform-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(++serial));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const RawHandle file(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  DWORD written = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  const RawHandle file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  std::vector<std::uint8_t> bytes(GetFileSize(file.Get(), nullptr));
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  return bytes;
}

RawHandle::RawHandle(const std::filesystem::path& path, DWORD access, DWORD sharing,
                     DWORD disposition)
    : handle_(CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr)),
      error_(handle_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS) {}

RawHandle::~RawHandle() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

}  // namespace opalwing::platform::testing
