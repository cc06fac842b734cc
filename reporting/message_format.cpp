#include "reporting/message_format.h"

#include <cstdarg>
#include <cstdio>

#include "platform/text_encoding.h"

namespace opalwing {
namespace {

// Messages are short: one print into a buffer on the stack serves nearly all, and only
// a longer text is printed a second time into a string of its size.
constexpr std::size_t kShortTextBytes = 1024;

std::string FormatArguments(const char* format, std::va_list arguments) {
  std::va_list again;
  va_copy(again, arguments);
  char short_text[kShortTextBytes];
  const int length = std::vsnprintf(short_text, sizeof short_text, format, arguments);
  std::string text;
  if (length > 0 && static_cast<std::size_t>(length) < sizeof short_text) {
    text.assign(short_text, static_cast<std::size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();
  }
  va_end(again);
  return text;
}

}  // namespace

std::string FormatText(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = FormatArguments(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatBoundedMessage(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = FormatArguments(format, arguments);
  va_end(arguments);
  text.resize(platform::CutToUtf16Units(text, kMessageMaxUnits).size());
  return text;
}

}  // namespace opalwing
