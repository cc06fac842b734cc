#include "cli/standard_streams.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace opalwing {
namespace {

bool standard_output_lost = false;

void AppendEscape(std::string& shown, const char* form, unsigned code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, form, code);
  shown += escape;
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return ::isatty(::fileno(stream)) == 1;
#endif
}

std::string ShownOnTerminal(std::string_view text, std::span<const OutsideSpan> outside) {
  std::string shown;
  shown.reserve(text.size());
  auto span = outside.begin();
  const auto is_outside = [&](std::size_t at) {
    while (span != outside.end() && span->offset + span->size <= at) ++span;
    return span != outside.end() && span->offset <= at;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool from_outside = is_outside(i);
    if (!from_outside && byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n' && !is_outside(i + 1)) {
      shown += "\r\n";
      ++i;
      continue;
    }
    const bool kept = !from_outside && (byte == '\t' || (byte == '\n' && (i == 0 || i + 1 == text.size())));
    if ((byte < 0x20 && !kept) || byte == 0x7F) {
      AppendEscape(shown, "\\x%02X", byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F in UTF-8: the C1 controls, which some terminals obey too.
      AppendEscape(shown, "\\u%04X", static_cast<unsigned char>(text[++i]));
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

void WriteText(std::FILE* stream, std::string_view text, std::span<const OutsideSpan> outside) {
  if (IsTerminal(stream)) {
    const std::string shown = ShownOnTerminal(text, outside);
    std::fwrite(shown.data(), 1, shown.size(), stream);
  } else {
    std::fwrite(text.data(), 1, text.size(), stream);
  }
}

void WriteText(std::FILE* stream, const MessageText& text) { WriteText(stream, text.Text(), text.OutsideSpans()); }

void NoteStandardOutputLost() { standard_output_lost = true; }

int FinishStandardOutput(const char* program, int exit_code) {
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (flushed && !standard_output_lost) return exit_code;
  if (flushed) {
    std::fprintf(stderr, "%s: cannot write standard output\n", program);
  } else {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(errno));
  }
  return 1;
}

}  // namespace opalwing
