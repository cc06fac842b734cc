#include "reporting/message_text.h"

#include <algorithm>

#include "platform/text_encoding.h"

namespace opalwing {

MessageText& MessageText::Append(std::string_view own) {
  text_ += own;
  return *this;
}

MessageText& MessageText::Append(Outside outside) {
  if (!outside.text.empty()) spans_.push_back({text_.size(), outside.text.size()});
  text_ += outside.text;
  return *this;
}

MessageText& MessageText::Append(const MessageText& other) {
  for (const OutsideSpan& span : other.spans_) spans_.push_back({text_.size() + span.offset, span.size});
  text_ += other.text_;
  return *this;
}

MessageText MessageText::Bounded(std::size_t max_units) const {
  MessageText cut;
  cut.text_ = platform::CutToUtf16Units(text_, max_units);
  for (const OutsideSpan& span : spans_) {
    if (span.offset >= cut.text_.size()) break;
    cut.spans_.push_back({span.offset, std::min(span.size, cut.text_.size() - span.offset)});
  }
  return cut;
}

}  // namespace opalwing
