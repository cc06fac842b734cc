// The three handles that the program keeps for its life: the main window, the
// file list (control 109) and menu 122.
#pragma once

#include <windows.h>

namespace opalwing::shell {

HWND MainWindow();
HWND FileList();
HMENU MainMenu();

// The main window is recorded when its creation returns, so nothing that runs
// during its initialisation reaches it through MainWindow().
void RecordMainWindow(HWND window);
void RecordFileList(HWND list);
void RecordMainMenu(HMENU menu);

// Forgets all three once the main window is destroyed.
void ForgetWindowHandles();

}  // namespace opalwing::shell
