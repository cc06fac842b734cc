// MainDialogProc: one handler for each message, and one for each command.
#include "shell/win32/main_dialog.h"

#include <optional>

#include "reporting/session.h"
#include "shell/common/command_ids.h"
#include "shell/common/file_list_commands.h"
#include "shell/win32/about_dialog.h"
#include "shell/win32/dialog_window_view.h"
#include "shell/win32/edit_control_pane.h"
#include "shell/win32/list_box_view.h"
#include "shell/win32/output_pane_keys.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

// From WM_INITDIALOG to WM_DESTROY: the window's life.
std::optional<Session> session;

HINSTANCE InstanceOf(HWND window) {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

INT_PTR OnInitDialog(HWND window) {
  const HMENU menu = LoadMenuW(InstanceOf(window), MAKEINTRESOURCEW(kMainMenuId));
  RecordMainMenu(menu);
  SetMenu(window, menu);
  EnableMenuItem(menu, kConvertMenuCommand, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  ResetProgramOutputPane();
  session.emplace(&ProgramOutputPane());
  RecordFileList(GetDlgItem(window, kFileListId));
  HandEscapeToDialog(GetDlgItem(window, kOutputPaneId));
  return FALSE;  // no initial focus asked for
}

void OnAbout(HWND window) { ShowAboutBox(window); }

void OnExit(HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); }

// A command of the file list, over the list box and this window. Its result (Convert
// gives its runs') is of no use to the window.
template <typename Result>
void RunListCommand(HWND window, Result (*command)(FileListView&, MainWindowView&)) {
  ListBoxView list(FileList());
  DialogWindowView view(window);
  command(list, view);
}

void OnFileListNotification(HWND window, WORD notification) {
  if (notification == LBN_SELCHANGE) {
    ListBoxView list(FileList());
    DialogWindowView view(window);
    UpdateControls(list, view);
  } else if (notification == LBN_DBLCLK) {
    RunListCommand(window, ConvertSelectedFiles);
  }
}

void OnClearOutput() { ProgramOutputPane().Clear(); }

INT_PTR OnCommand(HWND window, WORD command, WORD notification) {
  switch (command) {
    case kAboutCommand: OnAbout(window); break;
    case kOpenCommand:
    case kOpenAltCommand: RunListCommand(window, OpenFiles); break;
    case kExitCommand: OnExit(window); return TRUE;
    case kFileListId: OnFileListNotification(window, notification); break;
    case kSelectAllId: RunListCommand(window, SelectAllFiles); break;
    case kRemoveId: RunListCommand(window, RemoveSelectedFiles); break;
    case kConvertButtonId:
    case kConvertMenuCommand: RunListCommand(window, ConvertSelectedFiles); break;
    case kClearListId: RunListCommand(window, ClearFileList); break;
    case kSelectNoneId: RunListCommand(window, SelectNoFiles); break;
    case kClearOutputId: OnClearOutput(); break;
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
  session.reset();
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
