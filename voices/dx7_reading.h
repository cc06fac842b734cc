// Six-operator voices read through the record layouts of sysex/: the 155-byte single
// voice record and the packed 128-byte bank voice record. Where the instrument reads
// only some bits of a byte, so does the voice.
#pragma once

#include <cstdint>
#include <span>

#include "sysex/voice_records.h"
#include "voices/dx7_voice.h"

namespace opalwing::voices {

Dx7Voice ReadDx7SingleVoice(std::span<const std::uint8_t, kDx7SingleDataBytes> record);
Dx7Voice ReadDx7BankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> record);

}  // namespace opalwing::voices
