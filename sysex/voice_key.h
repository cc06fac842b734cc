// What makes two 4-operator bank voices the same voice: their records equal apart
// from the name. A librarian's banks hold many voices saved again under other names;
// the page marks them and a cartridge may leave them out, by this one rule.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sysex/voice_records.h"

namespace opalwing {

using FourOpVoiceKey = std::array<std::uint8_t, kFourOpBankVoiceBytes - kVoiceNameBytes>;

// The bank voice record with its 10 name bytes left out.
constexpr FourOpVoiceKey FourOpBankVoiceKey(std::span<const std::uint8_t, kFourOpBankVoiceBytes> voice) {
  constexpr std::size_t kNameStart = FourOpBankLayout::kNameOffset;
  FourOpVoiceKey key{};
  const auto after_name = std::copy_n(voice.begin(), kNameStart, key.begin());
  std::copy(voice.begin() + kNameStart + kVoiceNameBytes, voice.end(), after_name);
  return key;
}

}  // namespace opalwing
