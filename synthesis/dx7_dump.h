// The voices of a file's bytes, judged as the listing judges them: the SysEx frame
// (F0, Yamaha, channel 0-15, F7 last) and the format number, with the dump at least
// as long as its format's message. Neither the byte count nor the checksum is
// verified, so whatever Opalwing lists it can play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "synthesis/patch.h"
#include "sysex/voice_records.h"

namespace opalwing::synthesis {

enum class DumpProblem {
  kNone,
  kNotSysex,        // no F0 first, or no F7 last
  kNotYamaha,
  kBadChannel,
  kFourOperator,    // a 4-operator voice dump: not played yet
  kUnknownFormat,
  kTooShort,        // shorter than its format's message
};

struct Dx7Dump {
  DumpProblem problem = DumpProblem::kNone;
  bool bank = false;          // a 32-voice bank, else one voice
  std::span<const std::uint8_t> data;   // the records, from the first data byte
  std::size_t VoiceCount() const { return problem != DumpProblem::kNone ? 0 : bank ? kBankVoices : 1; }
};

Dx7Dump FindDx7Voices(std::span<const std::uint8_t> file);

// The voice at index 0 to VoiceCount() - 1, or nothing past them.
std::optional<Patch> ReadDumpVoice(const Dx7Dump& dump, std::size_t index);
// Its 10-byte name field; index must be below VoiceCount().
std::span<const std::uint8_t, kVoiceNameBytes> DumpVoiceName(const Dx7Dump& dump, std::size_t index);

}  // namespace opalwing::synthesis
