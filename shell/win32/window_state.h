// What the program keeps for its life: the main window, the file list (control 109),
// menu 122 and the scale the window is laid out for.
#pragma once

#include <windows.h>

namespace opalwing::shell {

HWND MainWindow();
HWND FileList();
HMENU MainMenu();
// The DPI the main window is laid out for: its monitor's when it started, then the
// one each move to another monitor gave. The About box opens at the same scale.
UINT MainWindowDpi();

// The main window is recorded when its creation returns, so nothing that runs
// during its initialisation reaches it through MainWindow().
void RecordMainWindow(HWND window);
void RecordFileList(HWND list);
void RecordMainMenu(HMENU menu);
void RecordMainWindowDpi(UINT dpi);

// Forgets them all once the main window is destroyed.
void ForgetWindowHandles();

}  // namespace opalwing::shell
