#include "shell/win32/output_pane_keys.h"

#include <commctrl.h>

namespace opalwing::shell {
namespace {

constexpr UINT_PTR kSubclassId = 1;

bool IsEscapeKeyDown(LPARAM second) {
  const auto* message = reinterpret_cast<const MSG*>(second);
  return message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE;
}

LRESULT CALLBACK PaneProc(HWND pane, UINT message, WPARAM first, LPARAM second,
                          UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(pane, message, first, second);
    if (IsEscapeKeyDown(second)) code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    return code;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(pane, PaneProc, kSubclassId);
  return DefSubclassProc(pane, message, first, second);
}

}  // namespace

void HandEscapeToDialog(HWND pane) { SetWindowSubclass(pane, PaneProc, kSubclassId, 0); }

}  // namespace opalwing::shell
