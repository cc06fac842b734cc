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

enum class Written {
  kAsStored,   // each byte as the record the voice came from held it
  kInRange,    // each value as the instrument takes it, every byte valid DX7 data
};

void WriteDx7SingleVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7SingleDataBytes> record,
                         Written written = Written::kAsStored);
void WriteDx7BankVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7BankVoiceBytes> record);

// The 155-byte single record of a voice of a packed 32-voice bank, so that one voice of
// a bank can go to an instrument's edit buffer: each value as the instrument takes
// it, so that the message is valid DX7 data whatever a bank in the wild holds.
void UnpackDx7BankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> bank,
                        std::span<std::uint8_t, kDx7SingleDataBytes> single);

}  // namespace opalwing::voices
