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

std::wstring Widen(std::string_view utf8) {
  const std::u16string utf16 = platform::Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

// Only CR and LF matter to the line count.
char LineCharacter(const std::wstring& text, std::size_t at) {
  if (at >= text.size()) return '\0';
  return text[at] == L'\r' ? '\r' : text[at] == L'\n' ? '\n' : 'x';
}

}  // namespace

void EditControlWidget::FollowControl() const {
  if (static_cast<std::size_t>(GetWindowTextLengthW(Control())) == text_.size()) return;
  text_ = ControlText();
  const std::u16string utf16(text_.begin(), text_.end());
  line_count_ = CountPaneLines(platform::Utf16ToUtf8(utf16));
}

int EditControlWidget::LineCount() const {
  FollowControl();
  return line_count_;
}

PaneWidget::CaretNeighbours EditControlWidget::DropSelection() {
  FollowControl();
  // -1 as start drops the selection and leaves the caret where it is.
  SendToPane(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  DWORD end = 0;
  SendToPane(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
  caret_ = std::min<std::size_t>(end, text_.size());
  return {caret_ > 0 ? LineCharacter(text_, caret_ - 1) : '\0', LineCharacter(text_, caret_)};
}

void EditControlWidget::InsertAtCaret(std::string_view shown) {
  const CaretNeighbours around = DropSelection();
  const std::wstring wide = Widen(shown);
  line_count_ += LineBreaksAdded(around.before, shown, around.after);
  text_.insert(caret_, wide);
  caret_ += wide.size();
  SendToPane(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
}

void EditControlWidget::ReplaceText(std::string_view shown) {
  text_ = Widen(shown);
  line_count_ = CountPaneLines(shown);
  caret_ = text_.size();
  SetWindowTextW(Control(), text_.c_str());
  SendToPane(EM_SETSEL, caret_, static_cast<LPARAM>(caret_));
}

void EditControlWidget::ScrollToCaret() { SendToPane(EM_SCROLLCARET, 0, 0); }

namespace {
EditControlWidget& ProgramPaneWidget() {
  static EditControlWidget widget;
  return widget;
}
}  // namespace

HeldPane& ProgramOutputPane() {
  static HeldPane pane(ProgramPaneWidget());
  return pane;
}

void ResetProgramOutputPane() { ProgramPaneWidget() = EditControlWidget(); }

}  // namespace opalwing::shell
