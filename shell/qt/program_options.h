// What the desktop program is asked for on its command line, read before any display
// is opened, so that --help and --version answer on a terminal without one.
#pragma once

namespace opalwing::shell::qt {

enum class ProgramRequest { kWindow, kHelp, kVersion };

// The first --help or --version decides, wherever it stands before a "--"; anything
// else is left to Qt's own options and the file names.
ProgramRequest ReadProgramRequest(int argc, const char* const* argv);

// Writes the answer to --help or --version on standard output.
void AnswerProgramRequest(ProgramRequest request);

}  // namespace opalwing::shell::qt
