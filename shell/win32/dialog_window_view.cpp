#include "shell/win32/dialog_window_view.h"

#include <string>

#include "platform/text_encoding.h"
#include "shell/common/command_ids.h"
#include "shell/win32/file_dialog.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

std::wstring Widen(const char* text) {
  const std::u16string utf16 = platform::Utf8ToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

}  // namespace

std::vector<std::filesystem::path> DialogWindowView::ChooseFiles() { return ChooseSysexFiles(); }

bool DialogWindowView::AskYesNo(const YesNoQuestion& question) {
  return MessageBoxW(window_, Widen(question.text).c_str(), Widen(question.caption).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void DialogWindowView::ClearOutputPane() { SetDlgItemTextW(window_, kOutputPaneId, L""); }

void DialogWindowView::EnableControl(int control_id, bool enabled) {
  EnableWindow(GetDlgItem(window_, control_id), enabled ? TRUE : FALSE);
}

void DialogWindowView::EnableMenuItem(int command, bool enabled) {
  ::EnableMenuItem(MainMenu(), static_cast<UINT>(command),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

}  // namespace opalwing::shell
