// The entry of Opalwing.exe: the window, shown with the show command given at
// start, the files named on the command line added to its list, then the message
// loop.
#include <windows.h>

#include <filesystem>
#include <vector>

#include "reporting/session.h"

#include "shell/win32/command_line_files.h"
#include "shell/win32/main_dialog.h"
#include "shell/win32/program.h"

namespace {

// A named file that is the log's file is never replaced by the log: we chose to list
// it as any other and start without a log, as where the log cannot be made.
opalwing::SessionLog ChooseSessionLog(const std::vector<std::filesystem::path>& named) {
  for (const std::filesystem::path& path : named) {
    if (opalwing::IsLogFile(path)) return opalwing::SessionLog::kNone;
  }
  return opalwing::SessionLog::kMade;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int show_command) {
  const std::vector<std::filesystem::path> named =
      opalwing::shell::CommandLineFiles(GetCommandLineW());
  const HWND main_window = opalwing::shell::CreateMainWindow(instance, ChooseSessionLog(named));
  ShowWindow(main_window, show_command);
  if (main_window != nullptr) opalwing::shell::AddFilesToMainWindow(main_window, named);
  return opalwing::shell::RunMessageLoop();
}
