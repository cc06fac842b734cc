#include "shell/win32/edit_control_pane.h"

#include <windows.h>

#include <algorithm>

#include "platform/text_encoding.h"
#include "shell/common/command_ids.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

HWND Control() { return GetDlgItem(MainWindow(), kOutputPaneId); }

LRESULT SendToPane(UINT message, WPARAM first, LPARAM second) {
  return SendMessageW(Control(), message, first, second);
}

std::wstring ControlText() {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Control())), L'\0');
  const int copied = GetWindowTextW(Control(), text.data(), static_cast<int>(text.size()) + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

// Only CR and LF matter to the line count.
char LineCharacter(const std::wstring& text, std::size_t at) {
  if (at >= text.size()) return '\0';
  return text[at] == L'\r' ? '\r' : text[at] == L'\n' ? '\n' : 'x';
}

}  // namespace

void EditControlPane::FollowControl() const {
  if (held_ && changed_) return;  // the copy is ahead of the control by design
  if (static_cast<std::size_t>(GetWindowTextLengthW(Control())) == text_.size()) return;
  text_ = ControlText();
  const std::u16string utf16(text_.begin(), text_.end());
  line_count_ = CountPaneLines(platform::Utf16ToUtf8(utf16));
}

void EditControlPane::FollowCaret() {
  if (held_ && caret_known_) return;
  // -1 as start drops the selection and leaves the caret where it is.
  SendToPane(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  DWORD end = 0;
  SendToPane(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
  caret_ = std::min<std::size_t>(end, text_.size());
  caret_known_ = held_;
}

int EditControlPane::LineCount() const {
  FollowControl();
  return line_count_;
}

void EditControlPane::Clear() {
  text_.clear();
  line_count_ = 1;
  caret_ = 0;
  if (held_) {
    caret_known_ = true;
    changed_ = true;
  } else {
    SetWindowTextW(Control(), L"");
  }
}

void EditControlPane::InsertAtCaret(std::string_view text) {
  FollowControl();
  FollowCaret();
  const std::u16string utf16 = platform::Utf8ToUtf16(text);
  const std::wstring wide(utf16.begin(), utf16.end());
  line_count_ += LineBreaksAdded(caret_ > 0 ? LineCharacter(text_, caret_ - 1) : '\0', text,
                                 LineCharacter(text_, caret_));
  text_.insert(caret_, wide);
  caret_ += wide.size();
  if (held_) {
    changed_ = changed_ || !wide.empty();
  } else {
    SendToPane(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

void EditControlPane::Hold() {
  held_ = true;
  caret_known_ = false;
  changed_ = false;
}

// The control ends with the text and the caret that inserting each message would
// have left, scrolled as that would have scrolled it.
void EditControlPane::Release() {
  if (held_ && changed_) {
    SetWindowTextW(Control(), text_.c_str());
    SendToPane(EM_SETSEL, caret_, static_cast<LPARAM>(caret_));
    SendToPane(EM_SCROLLCARET, 0, 0);
  }
  held_ = false;
  caret_known_ = false;
  changed_ = false;
}

EditControlPane& ProgramOutputPane() {
  static EditControlPane pane;
  return pane;
}

}  // namespace opalwing::shell
