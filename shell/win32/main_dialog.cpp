// MainDialogProc: one handler for each message, and one for each command.
#include "shell/win32/main_dialog.h"

#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "shell/common/command_ids.h"
#include "shell/common/control_state.h"
#include "shell/win32/about_dialog.h"
#include "shell/win32/file_list.h"
#include "shell/win32/list_extent.h"
#include "shell/win32/resources/resource_ids.h"  // checks the .rc numbers against ours
#include "shell/win32/wide_text.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

// LB_SELITEMRANGE's halves 0xFFFF and 0: the list box starts at the lower one, so
// this covers positions 0 to 65535.
constexpr LPARAM kSelectRangeArgument = kSelectRangeLast;

HINSTANCE InstanceOf(HWND window) {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

INT_PTR OnInitDialog(HWND window) {
  const HMENU menu = LoadMenuW(InstanceOf(window), MAKEINTRESOURCEW(kMainMenuId));
  RecordMainMenu(menu);
  SetMenu(window, menu);
  EnableMenuItem(menu, kConvertMenuCommand, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  OpenLog();
  RecordFileList(GetDlgItem(window, kFileListId));
  return FALSE;  // no initial focus asked for
}

void OnAbout(HWND window) { ShowAboutBox(window); }

void OnExit(HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); }

void OnFileListNotification(WORD notification) {
  if (notification == LBN_SELCHANGE) {
    UpdateControls();
  } else if (notification == LBN_DBLCLK) {
    ConvertSelectedFiles();
  }
}

void OnSelectAll() {
  SendMessageW(FileList(), LB_SELITEMRANGE, TRUE, kSelectRangeArgument);
  UpdateControls();
}

void OnSelectNone() {
  SendMessageW(FileList(), LB_SELITEMRANGE, FALSE, kSelectRangeArgument);
  UpdateControls();
}

void OnClearList(HWND window) {
  if (MessageBoxW(window, kClearListQuestionW.data(), kClearListCaptionW.data(),
                  MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  SendMessageW(FileList(), LB_RESETCONTENT, 0, 0);
  FitListExtent();
  UpdateControls();
}

void OnClearOutput(HWND window) { SetDlgItemTextW(window, kOutputPaneId, L""); }

INT_PTR OnCommand(HWND window, WORD command, WORD notification) {
  switch (command) {
    case kAboutCommand: OnAbout(window); break;
    case kOpenCommand:
    case kOpenAltCommand: OpenFiles(window); break;
    case kExitCommand: OnExit(window); return TRUE;
    case kFileListId: OnFileListNotification(notification); break;
    case kSelectAllId: OnSelectAll(); break;
    case kRemoveId: RemoveSelectedFiles(); break;
    case kConvertButtonId:
    case kConvertMenuCommand: ConvertSelectedFiles(); break;
    case kClearListId: OnClearList(window); break;
    case kSelectNoneId: OnSelectNone(); break;
    case kClearOutputId: OnClearOutput(window); break;
    default: break;  // IDOK and IDCANCEL (Enter and Esc) among them: nothing
  }
  return FALSE;
}

INT_PTR OnClose(HWND window) {
  DestroyWindow(window);
  return TRUE;
}

INT_PTR OnDestroy() {
  DestroyMenu(MainMenu());
  CloseLog();
  InstallOutputPane(nullptr);
  ForgetWindowHandles();
  PostQuitMessage(0);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM first, LPARAM /*second*/) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(window);
    case WM_COMMAND: return OnCommand(window, LOWORD(first), HIWORD(first));
    case WM_CLOSE: return OnClose(window);
    case WM_DESTROY: return OnDestroy();
    default: return FALSE;
  }
}

}  // namespace opalwing::shell
