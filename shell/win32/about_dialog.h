// The About box: dialog template 104, modal, owned by the main window.
#pragma once

#include <windows.h>

namespace opalwing::shell {

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM first, LPARAM second);

// Shows the About box until OK, Enter, Esc or its close box ends it.
void ShowAboutBox(HWND owner);

}  // namespace opalwing::shell
