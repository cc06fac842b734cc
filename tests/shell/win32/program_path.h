// The Opalwing.exe that the tests start or read: the build's own, or the one that the
// OPALWING_EXE environment variable names (the package check runs the tests on the
// program unpacked from the zip).
#pragma once

#include <cstdlib>
#include <string>

namespace opalwing::shell::testing {

inline std::wstring ProgramPath() {
  const wchar_t* chosen = _wgetenv(L"OPALWING_EXE");
  return chosen != nullptr && *chosen != L'\0' ? chosen : OPALWING_EXE_PATH;
}

}  // namespace opalwing::shell::testing
