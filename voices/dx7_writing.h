// Six-operator voices written into the record layouts of sysex/, the mirror of
// dx7_reading.h: each field takes the byte its parameter holds as stored, merged into
// its bit group, so that a voice read from a record writes that record's fields back
// as they were. Bits that no field covers are left as they are.
#pragma once

#include <cstdint>
#include <span>

#include "sysex/voice_records.h"
#include "voices/dx7_voice.h"

namespace opalwing::voices {

void WriteDx7SingleVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7SingleDataBytes> record);
void WriteDx7BankVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7BankVoiceBytes> record);

}  // namespace opalwing::voices
