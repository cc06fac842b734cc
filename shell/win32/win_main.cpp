// The entry of Opalwing.exe: the window, shown with the show command given at
// start, then the message loop. The command line is not read.
#include <windows.h>

#include "shell/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int show_command) {
  const HWND main_window = opalwing::shell::CreateMainWindow(instance);
  ShowWindow(main_window, show_command);
  return opalwing::shell::RunMessageLoop();
}
