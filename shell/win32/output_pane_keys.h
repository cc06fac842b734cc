// The output pane's keys: Esc belongs to the dialog, not to the edit control.
#pragma once

#include <windows.h>

namespace opalwing::shell {

// A multi-line edit control in a dialog asks for every key and answers Esc by
// closing its parent. After this, Esc in the pane reaches the dialog keyboard
// handling, which sends IDCANCEL, and the main window does nothing with it.
void HandEscapeToDialog(HWND pane);

}  // namespace opalwing::shell
