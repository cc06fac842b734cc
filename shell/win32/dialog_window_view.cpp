#include "shell/win32/dialog_window_view.h"

#include <string>

#include "platform/text_encoding.h"
#include "shell/common/command_ids.h"
#include "shell/win32/edit_control_pane.h"
#include "shell/win32/file_dialog.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

std::wstring Widen(const char* text) {
  const std::u16string utf16 = platform::Utf8ToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

// Both controls are repainted once at the end of a command instead of after each
// change.
void SetRedraw(HWND control, bool redraw) {
  SendMessageW(control, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
  if (redraw) {
    RedrawWindow(control, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

}  // namespace

std::vector<std::filesystem::path> DialogWindowView::ChooseFiles() { return ChooseSysexFiles(); }

bool DialogWindowView::AskYesNo(const YesNoQuestion& question) {
  return MessageBoxW(window_, Widen(question.text).c_str(), Widen(question.caption).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void DialogWindowView::ClearOutputPane() { ProgramOutputPane().Clear(); }

void DialogWindowView::EnableControl(int control_id, bool enabled) {
  EnableWindow(GetDlgItem(window_, control_id), enabled ? TRUE : FALSE);
}

bool DialogWindowView::ControlHasFocus(int control_id) const {
  return GetFocus() == GetDlgItem(window_, control_id);
}

void DialogWindowView::FocusNextControl() { SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE); }

// No message is dispatched while the command runs, so the wait cursor stays until
// it is set back.
void DialogWindowView::BeginBusyCommand() {
  cursor_before_busy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  SetRedraw(GetDlgItem(window_, kOutputPaneId), false);
  SetRedraw(GetDlgItem(window_, kFileListId), false);
  ProgramOutputPane().Hold();
}

void DialogWindowView::EndBusyCommand() {
  ProgramOutputPane().Release();
  SetRedraw(GetDlgItem(window_, kFileListId), true);
  SetRedraw(GetDlgItem(window_, kOutputPaneId), true);
  SetCursor(cursor_before_busy_);
}

void DialogWindowView::EnableMenuItem(int command, bool enabled) {
  ::EnableMenuItem(MainMenu(), static_cast<UINT>(command),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

}  // namespace opalwing::shell
