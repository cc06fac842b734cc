// The files named on Opalwing.exe's command line: what "Open with", a double-click on
// a .syx file and a drop onto the program's icon hand the program.
#pragma once

#include <filesystem>
#include <vector>

namespace opalwing::shell {

// Every argument after the program's own name, in the order given, as the system
// splits a command line (quotes keep spaces in a name). None when there are none.
std::vector<std::filesystem::path> CommandLineFiles(const wchar_t* command_line);

}  // namespace opalwing::shell
