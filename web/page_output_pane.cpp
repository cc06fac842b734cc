#include "web/page_output_pane.h"

namespace opalwing::web {

void PageOutputPane::Clear() {
  text_.clear();
  line_count_ = 1;
}

// Counted as it grows, since the sink asks before every message.
void PageOutputPane::InsertAtCaret(std::string_view text) {
  line_count_ += LineBreaksAdded(text_.empty() ? '\0' : text_.back(), text, '\0');
  text_.append(text);
}

}  // namespace opalwing::web
