// Start-up and the message loop of the Windows program.
#pragma once

#include <windows.h>

#include "reporting/session.h"

namespace opalwing::shell {

// Initialises the common controls, creates the main window hidden from template
// 106 (its initialisation opens the log, unless log says none), records it and
// installs the output pane. Returns the main window, or null when it could not be
// created.
HWND CreateMainWindow(HINSTANCE instance, SessionLog log = SessionLog::kMade);

// Runs until WM_QUIT: 0, or -1 when the retrieval of messages fails.
int RunMessageLoop();

// One message through the main window's dialog keyboard handling, else translated
// and dispatched.
void ProcessMessage(MSG& message);

}  // namespace opalwing::shell
