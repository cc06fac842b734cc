// The programs that the tests start or read: the build's own, or those that the
// OPALWING_EXE and OPALWING_CLI_EXE environment variables name (the package check runs
// the tests on the programs unpacked from the zip).
#pragma once

#include <cstdlib>
#include <string>

namespace opalwing::shell::testing {

inline std::wstring PathFromEnvironment(const wchar_t* variable, const wchar_t* otherwise) {
  const wchar_t* chosen = _wgetenv(variable);
  return chosen != nullptr && *chosen != L'\0' ? chosen : otherwise;
}

inline std::wstring ProgramPath() {
  return PathFromEnvironment(L"OPALWING_EXE", OPALWING_EXE_PATH);
}

inline std::wstring CliProgramPath() {
  return PathFromEnvironment(L"OPALWING_CLI_EXE", OPALWING_CLI_EXE_PATH);
}

}  // namespace opalwing::shell::testing
