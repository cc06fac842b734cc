// Our temporaries on Windows: the names they are made under, and the file made under
// one beside an output or the log.
#include <windows.h>

#include <string>

#include "platform/temporary_name.h"
#include "platform/win32/win32_files.h"

namespace opalwing::platform {

std::string TemporaryMachine() { return "win"; }

std::string NextTemporaryName() {
  static unsigned serial = 0;
  return TemporaryName(TemporaryMachine(), GetCurrentProcessId(), ++serial);
}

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

}  // namespace opalwing::platform
