#include "shell/win32/queued_input.h"

namespace opalwing::shell {

void DiscardQueuedInput(HWND window) {
  MSG message{};
  while (PeekMessageW(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  // A list box or button that saw its press but not its release would otherwise go
  // on tracking the mouse as if the button were still down.
  const HWND captured = GetCapture();
  if (captured != nullptr && (captured == window || IsChild(window, captured))) ReleaseCapture();
}

}  // namespace opalwing::shell
