// A fresh folder under the temporary folder for one test, removed with everything
// in it afterwards, and the raw Win32 calls the tests use to look at files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace opalwing::platform::testing {

class TestFolder {
 public:
  TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  ~TestFolder();

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::wstring& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// True under Wine, whose ntdll exports wine_get_version.
bool RunningUnderWine();

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// A raw CreateFileW, closed when the holder goes.
class RawHandle {
 public:
  RawHandle(const std::filesystem::path& path, DWORD access, DWORD sharing, DWORD disposition);
  RawHandle(const RawHandle&) = delete;
  RawHandle& operator=(const RawHandle&) = delete;
  ~RawHandle();
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  DWORD Error() const { return error_; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
  DWORD error_;
};

}  // namespace opalwing::platform::testing
