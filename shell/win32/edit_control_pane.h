// The output pane of the Windows program: shell/common's held pane over the main
// window's edit control, found anew through the main window for every call.
//
// The widget keeps a copy of the control's text, so that its line count is kept as
// the text changes instead of counted again before every message: an edit control
// counts neither a bare LF nor a bare CR as a line.
#pragma once

#include <string>

#include "shell/common/held_pane.h"

namespace opalwing::shell {

class EditControlWidget final : public PaneWidget {
 public:
  int LineCount() const override;
  CaretNeighbours DropSelection() override;
  void InsertAtCaret(std::string_view shown) override;
  void ReplaceText(std::string_view shown) override;
  void ScrollToCaret() override;

 private:
  // Takes the control's text again if it is not the copy (a new window, or a change
  // made to the control from outside the pane).
  void FollowControl() const;

  mutable std::wstring text_;
  mutable int line_count_ = 1;
  std::size_t caret_ = 0;
};

// The one pane of the program, attached by the main window's session.
HeldPane& ProgramOutputPane();
// A window made after another in the same process starts with an empty pane.
void ResetProgramOutputPane();

}  // namespace opalwing::shell
