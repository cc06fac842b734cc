// Text conversions at the boundary: paths to UTF-8 for messages, voice-name bytes to
// characters, UTF-8 <-> UTF-16 for the Windows side.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace opalwing::platform {

// UTF-8 text of a path for messages and patch texts. Bytes that are not valid UTF-8
// (possible in Linux file names) and unpaired surrogates (possible in Windows file
// names) each become U+FFFD; the file itself keeps its real name.
std::string PathToUtf8(const std::filesystem::path& path);

// The same for a full path the system gave (a final path) as the user knows it: on
// Windows without the long-path prefix, \\?\C:\x as C:\x and \\?\UNC\host\x as
// \\host\x. The path itself, with its prefix, is what the files are made with.
std::string ShownPath(const std::filesystem::path& path);

// Each byte shown as the character of the same code (0xA5 becomes U+00A5).
std::string Latin1ToUtf8(std::string_view bytes);
// The same, written from out on, which must have room for twice as many bytes as
// given (each becomes one or two); gives the end of what was written. For texts put
// together by hand in a buffer.
char* WriteLatin1AsUtf8(std::string_view bytes, char* out);

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Longest prefix of text that is at most max_bytes long and does not end inside a
// UTF-8 sequence. Bytes that belong to no sequence (raw 8-bit name bytes) are kept.
std::string_view CutAtCharacterBoundary(std::string_view text, std::size_t max_bytes);

// Longest prefix of UTF-8 text that takes at most max_units UTF-16 units.
std::string_view CutToUtf16Units(std::string_view utf8, std::size_t max_units);

}  // namespace opalwing::platform
