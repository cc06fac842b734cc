#include "shell/win32/about_dialog.h"

#include "shell/common/command_ids.h"

namespace opalwing::shell {

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM first, LPARAM /*second*/) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;  // the dialog manager focuses the first tab stop, "OK"
    case WM_COMMAND: {
      const WORD command = LOWORD(first);
      if (command != IDOK && command != IDCANCEL) return FALSE;
      EndDialog(dialog, command);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void ShowAboutBox(HWND owner) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  DialogBoxParamW(instance, MAKEINTRESOURCEW(kAboutDialogId), owner, AboutDialogProc, 0);
}

}  // namespace opalwing::shell
