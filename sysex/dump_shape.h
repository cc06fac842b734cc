// What a voice dump's format number says of its message: which family and form of
// record it holds, how many data bytes, how many voices; and the byte count that the
// message itself gives. Written once for the conversion run, the scan and the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "sysex/sysex_envelope.h"
#include "sysex/voice_records.h"

namespace opalwing {

// The byte count: two 7-bit bytes, high first, just before the data.
inline constexpr std::size_t kByteCountOffset = 4;

// The byte count a message gives; message holds at least its header.
constexpr std::size_t ReadByteCount(std::span<const std::uint8_t> message) {
  return std::size_t{message[kByteCountOffset]} << 7 | message[kByteCountOffset + 1];
}

enum class DumpKind : std::uint8_t {
  kDx7Single,
  kDx7Bank,
  kFourOpSingle,
  kFourOpBank,
};

struct DumpShape {
  DumpKind kind;
  std::size_t data_bytes;     // what the format's message holds
  std::size_t record_bytes;   // one voice
  std::size_t most_voices;

  // The whole message: header, data, checksum, F7.
  constexpr std::size_t MessageBytes() const { return kSysexHeaderBytes + data_bytes + 2; }
  constexpr bool Bank() const { return kind == DumpKind::kDx7Bank || kind == DumpKind::kFourOpBank; }
  constexpr bool FourOperator() const { return kind == DumpKind::kFourOpSingle || kind == DumpKind::kFourOpBank; }
};

// The shape of a voice dump of one message (formats 0, 3, 4 and 9); nothing for any
// other format, the TX81Z's format 126 included, whose voice is the format 3 message
// after it.
constexpr std::optional<DumpShape> ShapeOfFormat(std::uint8_t format) {
  switch (static_cast<SysexFormat>(format)) {
    case SysexFormat::kDx7SingleVoice: return DumpShape{DumpKind::kDx7Single, kDx7SingleDataBytes, kDx7SingleDataBytes, 1};
    case SysexFormat::kDx7Bank: return DumpShape{DumpKind::kDx7Bank, kBankDataBytes, kDx7BankVoiceBytes, kBankVoices};
    case SysexFormat::kFourOpSingleVoice:
      return DumpShape{DumpKind::kFourOpSingle, kFourOpSingleDataBytes, kFourOpSingleDataBytes, 1};
    case SysexFormat::kFourOpBank:
      return DumpShape{DumpKind::kFourOpBank, kBankDataBytes, kFourOpBankVoiceBytes, kBankVoices};
    case SysexFormat::kTx81zAdditional: break;
  }
  return std::nullopt;
}

static_assert(ShapeOfFormat(0)->MessageBytes() == kDx7SingleMessageBytes);
static_assert(ShapeOfFormat(3)->MessageBytes() == kFourOpSingleMessageBytes);
static_assert(ShapeOfFormat(4)->MessageBytes() == kBankMessageBytes);
static_assert(ShapeOfFormat(9)->MessageBytes() == kBankMessageBytes);

}  // namespace opalwing
