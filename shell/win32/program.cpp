#include "shell/win32/program.h"

#include <commctrl.h>

#include "shell/common/command_ids.h"
#include "shell/win32/main_dialog.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

constexpr int kExitNormal = 0;
constexpr int kExitMessageFailure = -1;

// The pane's text is bounded by the sink's emptying at 512 lines, not by the edit
// control's default limit of about 32K characters, which would cut long listings.
void LiftOutputPaneLimit(HWND main_window) {
  SendDlgItemMessageW(main_window, kOutputPaneId, EM_SETLIMITTEXT, 0, 0);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, SessionLog log) {
  InitCommonControls();
  // The choice of log reaches WM_INITDIALOG, where the session starts, as its parameter.
  const HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(kMainDialogId), nullptr,
                                         MainDialogProc, static_cast<LPARAM>(log));
  RecordMainWindow(window);
  LiftOutputPaneLimit(window);
  return window;
}

int RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return kExitNormal;
    if (got == -1) return kExitMessageFailure;
    ProcessMessage(message);
  }
}

void ProcessMessage(MSG& message) {
  if (IsDialogMessageW(MainWindow(), &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace opalwing::shell
