// A message together with the parts of it that came from outside the program: a
// voice's name, a file's path. The log and the windows take the text as it is; a
// terminal shows every control character inside those parts as a visible escape, the
// pair CR LF too, which it could not tell from the message's own line ends otherwise.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace opalwing {

// Where one outside part lies in a message's bytes.
struct OutsideSpan {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// Text that came from outside, as a part of a MessageText.
struct Outside {
  std::string_view text;
};

class MessageText {
 public:
  MessageText() = default;
  // The parts in order: text of the program's own, Outside{...} for outside text, or
  // another MessageText whose outside parts stay outside.
  template <typename... Parts>
  explicit MessageText(const Parts&... parts) {
    (Append(parts), ...);
  }

  MessageText& Append(std::string_view own);
  MessageText& Append(Outside outside);
  MessageText& Append(const MessageText& other);

  // Cut to at most max_units UTF-16 units at a character boundary, as a message is.
  MessageText Bounded(std::size_t max_units) const;

  bool Empty() const { return text_.empty(); }
  const std::string& Text() const { return text_; }
  std::span<const OutsideSpan> OutsideSpans() const { return spans_; }

 private:
  std::string text_;
  std::vector<OutsideSpan> spans_;
};

// Text of the program's own before or after a message, as std::string's + puts text together.
inline MessageText operator+(MessageText message, std::string_view own) { return std::move(message.Append(own)); }
inline MessageText operator+(std::string_view own, const MessageText& message) {
  return MessageText(own, message);
}

}  // namespace opalwing
