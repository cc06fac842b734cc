#include "shell/win32/command_line_files.h"

#include <windows.h>
#include <shellapi.h>

namespace opalwing::shell {

// The whole command line is split, the program's name with it: given only the
// arguments, an empty line comes back as the program's own path, and a first
// argument would be parsed by the rules for program names.
std::vector<std::filesystem::path> CommandLineFiles(const wchar_t* command_line) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(command_line, &count);
  if (arguments == nullptr) return {};
  std::vector<std::filesystem::path> files;
  for (int index = 1; index < count; ++index) files.emplace_back(arguments[index]);
  LocalFree(arguments);
  return files;
}

}  // namespace opalwing::shell
