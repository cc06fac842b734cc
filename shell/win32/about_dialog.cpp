#include "shell/win32/about_dialog.h"

#include <optional>

#include "shell/common/command_ids.h"
#include "shell/common/window_layout.h"
#include "shell/win32/dialog_scaling.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

// While the box is open at a scale other than its template's font was made for.
std::optional<ScaledDialogFont> scaled_font;

void LayOutForDpi(HWND box, UINT dpi, bool resize_to_table) {
  if (!scaled_font) scaled_font.emplace();
  LayOutDialog(box, kAboutBox, scaled_font->MakeFor(dpi), resize_to_table);
}

// The box opens at the main window's scale: the system makes its font for the
// monitor it opens on, which is the main window's, unless that window has been moved
// since and the system has not yet told the box.
INT_PTR OnInitDialog(HWND box) {
  if (GetDpiForWindow(box) != MainWindowDpi()) LayOutForDpi(box, MainWindowDpi(), true);
  return TRUE;  // the dialog manager focuses the first tab stop, "OK"
}

INT_PTR OnDpiChanged(HWND box, UINT dpi, const RECT& suggested) {
  SetWindowPos(box, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOutForDpi(box, dpi, false);
  return TRUE;
}

INT_PTR OnCommand(HWND box, WORD command) {
  if (command != IDOK && command != IDCANCEL) return FALSE;
  EndDialog(box, command);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK AboutDialogProc(HWND box, UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(box);
    case WM_COMMAND: return OnCommand(box, LOWORD(first));
    case WM_DPICHANGED:
      return OnDpiChanged(box, HIWORD(first), *reinterpret_cast<const RECT*>(second));
    default: return FALSE;
  }
}

void ShowAboutBox(HWND owner) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  DialogBoxParamW(instance, MAKEINTRESOURCEW(kAboutDialogId), owner, AboutDialogProc, 0);
  scaled_font.reset();
}

}  // namespace opalwing::shell
