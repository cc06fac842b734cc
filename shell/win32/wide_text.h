// The shared window texts (shell/common/shell_texts.h) as the wide strings that the
// W functions take. They are plain ASCII, so each byte widens to one character.
#pragma once

#include <array>
#include <cstddef>

#include "shell/common/shell_texts.h"

namespace opalwing::shell {

template <std::size_t N>
constexpr std::array<wchar_t, N> WidenAscii(const char (&text)[N]) {
  std::array<wchar_t, N> wide{};
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<unsigned char>(text[i]) > 0x7F) throw "only ASCII texts widen here";
    wide[i] = static_cast<wchar_t>(text[i]);
  }
  return wide;
}

inline constexpr auto kSysexFilesFilterNameW = WidenAscii(kSysexFilesFilterName);
inline constexpr auto kSysexFilesPatternW = WidenAscii(kSysexFilesPattern);
inline constexpr auto kAllFilesFilterNameW = WidenAscii(kAllFilesFilterName);
inline constexpr auto kAllFilesPatternW = WidenAscii(kAllFilesPatternWindows);
inline constexpr auto kAboutCaptionW = WidenAscii(kAboutCaption);
inline constexpr auto kAboutVersionTextW = WidenAscii(kAboutVersionText);

}  // namespace opalwing::shell
