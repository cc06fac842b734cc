// The main window: dialog template 106, run modeless from the program's own loop.
#pragma once

#include <windows.h>

namespace opalwing::shell {

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM first, LPARAM second);

}  // namespace opalwing::shell
