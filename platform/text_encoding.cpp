#include "platform/text_encoding.h"

#include <cstdint>

namespace opalwing::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at text[pos], 0 when there is none.
// Overlong forms, surrogates and values past U+10FFFF are not well-formed.
std::size_t SequenceLength(std::string_view text, std::size_t pos, char32_t* cp) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return length;
}

[[maybe_unused]] std::string SanitiseUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp = 0;
    const std::size_t length = SequenceLength(bytes, pos, &cp);
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      ++pos;
    } else {
      out.append(bytes.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

// Whether text ends inside a multi-byte sequence that continues in full past the cut.
bool EndsInsideSequence(std::string_view whole, std::size_t cut) {
  for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
    const auto b = static_cast<std::uint8_t>(whole[cut - back]);
    if ((b & 0xC0) == 0x80) continue;
    char32_t cp = 0;
    return b >= 0xC0 && SequenceLength(whole, cut - back, &cp) > back;
  }
  return false;
}

}  // namespace

std::string PathToUtf8(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::wstring& native = path.native();
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
#else
  return SanitiseUtf8(path.native());
#endif
}

std::string ShownPath(const std::filesystem::path& path) {
  std::string shown = PathToUtf8(path);
#ifdef _WIN32
  constexpr std::string_view kLongPath = "\\\\?\\";
  constexpr std::string_view kLongUnc = "\\\\?\\UNC\\";
  if (shown.starts_with(kLongUnc)) {
    shown.replace(0, kLongUnc.size(), "\\\\");
  } else if (shown.starts_with(kLongPath)) {
    shown.erase(0, kLongPath.size());
  }
#endif
  return shown;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out(bytes.size() * 2, '\0');
  out.resize(static_cast<std::size_t>(WriteLatin1AsUtf8(bytes, out.data()) - out.data()));
  return out;
}

char* WriteLatin1AsUtf8(std::string_view bytes, char* out) {
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code < 0x80) {
      *out++ = byte;
    } else {
      *out++ = static_cast<char>(0xC0 | (code >> 6));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    std::size_t length = SequenceLength(utf8, pos, &cp);
    if (length == 0) {
      cp = kReplacement;
      length = 1;
    }
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    pos += length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t pos = 0; pos < utf16.size(); ++pos) {
    char32_t cp = utf16[pos];
    if (cp >= 0xD800 && cp <= 0xDBFF && pos + 1 < utf16.size() && utf16[pos + 1] >= 0xDC00 &&
        utf16[pos + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[pos + 1] - 0xDC00);
      ++pos;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string_view CutAtCharacterBoundary(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t cut = max_bytes;
  // Step back over a sequence that the cut left unfinished; a lone high byte that
  // starts no sequence (a raw voice-name byte) is a character of its own and stays.
  if (EndsInsideSequence(text, cut)) {
    while (cut > 0 && (static_cast<std::uint8_t>(text[cut - 1]) & 0xC0) == 0x80) --cut;
    if (cut > 0) --cut;
  }
  return text.substr(0, cut);
}

std::string_view CutToUtf16Units(std::string_view utf8, std::size_t max_units) {
  // No character takes more UTF-16 units than UTF-8 bytes.
  if (utf8.size() <= max_units) return utf8;
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
    const auto b = static_cast<std::uint8_t>(utf8[pos]);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t width = (b >= 0xF0) ? 2 : 1;
    if (units + width > max_units) return utf8.substr(0, pos);
    units += width;
  }
  return utf8;
}

}  // namespace opalwing::platform
