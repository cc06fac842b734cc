#include "shell/common/held_pane.h"

namespace opalwing::shell {

// Held, the count is that of the widget's text with everything gathered in at the
// caret: the line breaks of the gathered text, less a CR and an LF that it joins at
// either side, plus one that it parts.
int HeldPane::LineCount() const {
  if (!held_ || !caret_known_) return widget_.LineCount();
  return lines_before_ + LineBreaksAdded(around_.before, gathered_, around_.after);
}

void HeldPane::Clear() {
  if (!held_) {
    widget_.ReplaceText("");
    return;
  }
  caret_known_ = true;
  emptied_ = true;
  inserted_ = false;
  lines_before_ = 1;
  around_ = {};
  gathered_.clear();
}

void HeldPane::InsertAtCaret(std::string_view text) {
  if (!held_) {
    widget_.InsertAtCaret(widget_.ShownText(text));
    widget_.ScrollToCaret();
    return;
  }
  // The user cannot move the caret while a command runs: where it stood at the first
  // message is where every message goes.
  if (!caret_known_) {
    lines_before_ = widget_.LineCount();
    around_ = widget_.DropSelection();
    caret_known_ = true;
  }
  gathered_ += widget_.ShownText(text);
  inserted_ = true;
}

void HeldPane::Hold() {
  held_ = true;
  caret_known_ = false;
  emptied_ = false;
  inserted_ = false;
  gathered_.clear();
}

void HeldPane::Release() {
  if (!held_) return;
  held_ = false;
  if (emptied_) {
    widget_.ReplaceText(gathered_);
    widget_.ScrollToCaret();
  } else if (inserted_) {
    widget_.InsertAtCaret(gathered_);
    widget_.ScrollToCaret();
  }
  gathered_ = std::string();
}

}  // namespace opalwing::shell
