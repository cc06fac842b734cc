// MainDialogProc: one handler for each message, and one for each command.
#include "shell/win32/main_dialog.h"

#include <optional>

#include "reporting/session.h"
#include "shell/common/command_ids.h"
#include "shell/common/file_list_commands.h"
#include "shell/common/window_layout.h"
#include "shell/win32/about_dialog.h"
#include "shell/win32/dialog_scaling.h"
#include "shell/win32/dialog_window_view.h"
#include "shell/win32/dropped_files.h"
#include "shell/win32/edit_control_pane.h"
#include "shell/win32/list_box_view.h"
#include "shell/win32/list_extent.h"
#include "shell/win32/output_pane_keys.h"
#include "shell/win32/program_icons.h"
#include "shell/win32/queued_input.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

// From WM_INITDIALOG to WM_DESTROY: the window's life.
std::optional<Session> session;
// The font made for the window once it has moved to a monitor of another scale; until
// then the controls use the one the dialog manager made from the template.
std::optional<ScaledDialogFont> moved_font;

HINSTANCE InstanceOf(HWND window) {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

INT_PTR OnInitDialog(HWND window, SessionLog log) {
  const HMENU menu = LoadMenuW(InstanceOf(window), MAKEINTRESOURCEW(kMainMenuId));
  RecordMainMenu(menu);
  SetMenu(window, menu);
  EnableMenuItem(menu, kConvertMenuCommand, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  ResetProgramOutputPane();
  session.emplace(&ProgramOutputPane(), platform::HeldFolder(), log);
  RecordFileList(GetDlgItem(window, kFileListId));
  HandEscapeToDialog(GetDlgItem(window, kOutputPaneId));
  RecordMainWindowDpi(GetDpiForWindow(window));
  SetProgramIcons(window, MainWindowDpi());
  DragAcceptFiles(window, TRUE);
  return FALSE;  // no initial focus asked for
}

void OnAbout(HWND window) { ShowAboutBox(window); }

void OnExit(HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); }

// A command of the file list, over the list box and this window. Its result (Convert
// gives its runs') is of no use to the window. Input given while it ran is dropped.
template <typename Command>
void RunListCommand(HWND window, Command command) {
  {
    ListBoxView list(FileList());
    DialogWindowView view(window);
    command(list, view);
  }
  DiscardQueuedInput(window);
}

void AddNamedFiles(HWND window, std::span<const std::filesystem::path> files) {
  RunListCommand(window, [files](FileListView& list, MainWindowView& view) {
    AddFiles(list, view, files);
  });
}

INT_PTR OnDropFiles(HWND window, HDROP drop) {
  const std::vector<std::filesystem::path> files = TakeDroppedFiles(drop);
  if (!files.empty()) AddNamedFiles(window, files);
  return TRUE;
}

// The suggested rectangle keeps the window where the user moved it, at the new scale;
// the controls then take their places in the new font's dialog units.
INT_PTR OnDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
  SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!moved_font) moved_font.emplace();
  LayOutDialog(window, kMainWindow, moved_font->MakeFor(dpi), false);
  RecordMainWindowDpi(dpi);
  FitListExtent();
  SetProgramIcons(window, dpi);
  return TRUE;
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

INT_PTR OnDestroy(HWND window) {
  DragAcceptFiles(window, FALSE);
  RemoveProgramIcons(window);
  DestroyMenu(MainMenu());
  session.reset();
  ForgetWindowHandles();
  PostQuitMessage(0);
  moved_font.reset();
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(window, static_cast<SessionLog>(second));
    case WM_COMMAND: return OnCommand(window, LOWORD(first), HIWORD(first));
    case WM_DROPFILES: return OnDropFiles(window, reinterpret_cast<HDROP>(first));
    case WM_DPICHANGED:
      return OnDpiChanged(window, HIWORD(first), *reinterpret_cast<const RECT*>(second));
    case WM_CLOSE: return OnClose(window);
    case WM_DESTROY: return OnDestroy(window);
    default: return FALSE;
  }
}

void AddFilesToMainWindow(HWND window, std::span<const std::filesystem::path> files) {
  if (!files.empty()) AddNamedFiles(window, files);
}

}  // namespace opalwing::shell
