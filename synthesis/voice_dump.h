// The voices of a file's bytes: a DX7 single voice or bank, a 4-operator single voice
// (alone, or inside a TX81Z dump with its additional block) or bank. The SysEx frame is judged as the conversion judges it
// (sysex/sysex_frame.h); then whatever can be played is played, and what was wrong
// with the dump beside that is noted, so that a player can say it: a wrong checksum
// or byte count, data bytes above 7F, a message longer or shorter than its format
// says, or more messages after the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "synthesis/patch.h"
#include "sysex/dump_scan.h"
#include "sysex/dump_shape.h"
#include "sysex/voice_records.h"
#include "voices/four_operator_voice.h"

namespace opalwing::synthesis {

enum class DumpProblem {
  kNone,
  kNotSysex,        // no F0 first, or no F7 last
  kNotYamaha,
  kBadChannel,
  kUnknownFormat,
  kTooShort,        // not one whole voice
  kBadCombinedDump, // a format 126 message without its header text or its format 3 voice after it
  kCutShort,        // a dump the scan found ends before its F7: another message began, or the file ended
};

// What was wrong with a dump that is played all the same; a bit each.
enum class DumpNote : std::uint8_t {
  kChecksum = 1 << 0,          // the checksum does not match the data
  kByteCount = 1 << 1,         // the byte count is not its format's
  kHighDataBits = 1 << 2,      // data bytes above 7F (not MIDI data)
  kLongerThanFormat = 1 << 3,  // more data than its format holds, the rest not played
  kTruncated = 1 << 4,         // cut short: only the whole voices are played
  kMoreMessages = 1 << 5,      // more messages follow the first, which alone is played
};
inline constexpr std::uint8_t kAllDumpNotes = (1 << 6) - 1;

// A 4-operator single voice comes with the TX81Z's additional block when additional
// is not empty.
using opalwing::DumpKind;

struct VoiceDump {
  DumpProblem problem = DumpProblem::kNone;
  DumpKind kind = DumpKind::kDx7Single;
  std::span<const std::uint8_t> data;   // the records, from the first data byte
  std::size_t voices = 0;     // whole voices in data: 1, or up to 32 in a bank
  std::uint8_t notes = 0;     // DumpNote bits
  std::span<const std::uint8_t> additional;   // a TX81Z single voice's additional block
  bool Bank() const { return kind == DumpKind::kDx7Bank || kind == DumpKind::kFourOpBank; }
  bool FourOperator() const { return kind == DumpKind::kFourOpSingle || kind == DumpKind::kFourOpBank; }
  std::size_t VoiceCount() const { return problem != DumpProblem::kNone ? 0 : voices; }
  bool Has(DumpNote note) const { return (notes & static_cast<std::uint8_t>(note)) != 0; }
};

VoiceDump FindDumpVoices(std::span<const std::uint8_t> file);
// A dump the scan found in a file of several, judged as a file of it alone would be.
VoiceDump FindDumpVoices(const FoundDump& dump);

// What a note says, as a sentence about "the dump" that a player shows beside it.
const char* DescribeDumpNote(DumpNote note);

// The voice at index 0 to VoiceCount() - 1, or nothing past them.
std::optional<Patch> ReadDumpVoice(const VoiceDump& dump, std::size_t index);
// A 4-operator dump's voice at index as the typed voice; nothing for a DX7 dump or past
// its voices.
std::optional<voices::FourOperatorVoice> ReadDumpFourOperatorVoice(const VoiceDump& dump, std::size_t index);
// Its 10-byte name field; index must be below VoiceCount().
std::span<const std::uint8_t, kVoiceNameBytes> DumpVoiceName(const VoiceDump& dump, std::size_t index);

}  // namespace opalwing::synthesis
