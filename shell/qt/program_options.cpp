#include "shell/qt/program_options.h"

#include <cstdio>
#include <string_view>

#include "opalwing_version.h"

namespace opalwing::shell::qt {
namespace {

constexpr char kUsage[] =
    "Usage: opalwing [--help] [--version] [FILE...]\n"
    "Opens the Opalwing window to convert Yamaha 4-operator voice dumps (DX100, DX21,\n"
    "DX27, DX11, TX81Z) into DX9 voice files. Each FILE joins the window's list,\n"
    "selected, as if chosen with Open.\n"
    "Messages go to the window's output pane and to Opalwing.log: in the working\n"
    "directory when started from a terminal, otherwise (from the desktop menu or a file\n"
    "manager) in $XDG_STATE_HOME/opalwing, by default ~/.local/state/opalwing.\n"
    "Without a display, opalwing-cli converts the same files.\n";

constexpr char kVersion[] = "opalwing " OPALWING_VERSION "\n";

}  // namespace

ProgramRequest ReadProgramRequest(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--") break;
    if (argument == "--help") return ProgramRequest::kHelp;
    if (argument == "--version") return ProgramRequest::kVersion;
  }
  return ProgramRequest::kWindow;
}

void AnswerProgramRequest(ProgramRequest request) {
  if (request == ProgramRequest::kHelp) std::fputs(kUsage, stdout);
  if (request == ProgramRequest::kVersion) std::fputs(kVersion, stdout);
}

}  // namespace opalwing::shell::qt
