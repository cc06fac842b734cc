// The main window: dialog template 106, run modeless from the program's own loop.
#pragma once

#include <windows.h>

#include <filesystem>
#include <span>

namespace opalwing::shell {

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM first, LPARAM second);

// Adds files named outside the file dialog (the command line) to the list as Open
// adds chosen ones, as one command of the window.
void AddFilesToMainWindow(HWND window, std::span<const std::filesystem::path> files);

}  // namespace opalwing::shell
