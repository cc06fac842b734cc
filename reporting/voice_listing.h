// Parameter listings of DX7/DX9 voices, which are shown instead of converted.
#pragma once

#include <cstdint>
#include <span>

#include "sysex/voice_records.h"

namespace opalwing {

// One voice of a format 9 bank; voice_index 0-31.
void ListBankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> record, int voice_index);
// A format 0 message from its F0 (at least kDx7SingleMessageBytes long).
void ListSingleVoice(std::span<const std::uint8_t, kDx7SingleMessageBytes> message);

}  // namespace opalwing
