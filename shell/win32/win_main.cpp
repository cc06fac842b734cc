// The entry of Opalwing.exe: the window, shown with the show command given at
// start, the files named on the command line added to its list, then the message
// loop.
#include <windows.h>

#include "shell/win32/command_line_files.h"
#include "shell/win32/main_dialog.h"
#include "shell/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int show_command) {
  const HWND main_window = opalwing::shell::CreateMainWindow(instance);
  ShowWindow(main_window, show_command);
  if (main_window != nullptr) {
    opalwing::shell::AddFilesToMainWindow(main_window,
                                          opalwing::shell::CommandLineFiles(GetCommandLineW()));
  }
  return opalwing::shell::RunMessageLoop();
}
