// The program's icon on the main window's title bar and taskbar button.
#pragma once

#include <windows.h>

namespace opalwing::shell {

// Sets the big and the small icon from the program's icon group, each at the size
// the system uses for it at this DPI, in place of any set before.
void SetProgramIcons(HWND window, UINT dpi);

// Takes both icons off the window and destroys them.
void RemoveProgramIcons(HWND window);

}  // namespace opalwing::shell
