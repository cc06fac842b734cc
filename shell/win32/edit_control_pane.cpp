#include "shell/win32/edit_control_pane.h"

#include <windows.h>

#include <string>

#include "platform/text_encoding.h"
#include "shell/common/command_ids.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

LRESULT SendToPane(UINT message, WPARAM first, LPARAM second) {
  return SendDlgItemMessageW(MainWindow(), kOutputPaneId, message, first, second);
}

}  // namespace

int EditControlPane::LineCount() const {
  return static_cast<int>(SendToPane(EM_GETLINECOUNT, 0, 0));
}

void EditControlPane::Clear() { SetDlgItemTextW(MainWindow(), kOutputPaneId, L""); }

void EditControlPane::InsertAtCaret(std::string_view text) {
  const std::u16string utf16 = platform::Utf8ToUtf16(text);
  const std::wstring wide(utf16.begin(), utf16.end());
  // -1 as start drops the selection and leaves the caret where it is.
  SendToPane(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  SendToPane(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
}

void InstallEditControlPane() {
  static EditControlPane pane;
  InstallOutputPane(&pane);
}

}  // namespace opalwing::shell
