// The output pane of the Windows program: the main window's edit control, found
// anew through the main window for every call.
//
// The pane keeps a copy of the control's text and its caret, so that its line count
// is kept as the text changes instead of counted again before every message. While a
// command runs the pane is held: messages change the copy alone, and the control is
// given the whole text once, on release. An edit control updates its scroll bars on
// every insertion, which made a batch of thousands of messages take minutes.
#pragma once

#include <string>

#include "reporting/output_pane.h"

namespace opalwing::shell {

class EditControlPane final : public OutputPane {
 public:
  int LineCount() const override;
  void Clear() override;
  void InsertAtCaret(std::string_view text) override;

  void Hold();
  void Release();

 private:
  // Takes the control's text again if it is not the copy (a new window, or a change
  // made to the control from outside the pane).
  void FollowControl() const;
  // The caret as the control has it once its selection is dropped.
  void FollowCaret();

  mutable std::wstring text_;
  mutable int line_count_ = 1;
  std::size_t caret_ = 0;
  bool held_ = false;
  bool caret_known_ = false;  // while held: the caret was taken from the control
  bool changed_ = false;      // while held: the control is behind the copy
};

// The one pane of the program, attached by the main window's session.
EditControlPane& ProgramOutputPane();

}  // namespace opalwing::shell
