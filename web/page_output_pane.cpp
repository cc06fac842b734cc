#include "web/page_output_pane.h"

namespace opalwing::web {

void PageOutputPane::Clear() {
  text_.clear();
  line_count_ = 1;
}

// Counted as it grows, since the sink asks before every message; a CR that ends the
// text and an LF that starts the addition are one line break, not two.
void PageOutputPane::InsertAtCaret(std::string_view text) {
  if (text.empty()) return;
  const bool joins_break = !text_.empty() && text_.back() == '\r' && text.front() == '\n';
  line_count_ += CountPaneLines(text) - 1 - (joins_break ? 1 : 0);
  text_.append(text);
}

}  // namespace opalwing::web
