// The scan that finds every Yamaha voice dump in a file's bytes, whatever stands before,
// between or after them: DX7 single voices and banks (formats 0 and 9), 4-operator
// single voices and banks (3 and 4) and TX81Z combined dumps (126 with the voice's
// header text, then 3). Other messages (other makers', a TX81Z performance or system
// setup, parameter changes) and stray bytes are passed over. No allocation, so that
// the player's WebAssembly module scans as the native programs do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "sysex/dump_shape.h"
#include "sysex/sysex_envelope.h"

namespace opalwing {

// A file is scanned up to this many bytes (4 MiB, a thousand banks); the rest is not
// read, and the program says so.
inline constexpr std::size_t kMostScannedBytes = std::size_t{4} << 20;
// At most this many dumps of one file are taken; the program says when there were more.
inline constexpr std::size_t kMostDumpsAFile = 1024;

struct FoundDump {
  std::size_t offset = 0;                // where its first message starts
  std::span<const std::uint8_t> bytes;   // its message, or a combined dump's two
  std::uint8_t format = 0;               // its first message's: 0, 3, 4, 9 or 126
  // As long as its format says, each message ending in F7. A dump that is not whole
  // was cut short (or runs on past its format's end) and ends at the first byte of
  // another message, or at the end of the bytes.
  bool whole = false;
};

namespace dump_scan_detail {

// Just past the message starting at start: past its F7, or up to the next status byte
// (the start of another message, so this one was cut) or the end of the bytes.
constexpr std::size_t MessageEnd(std::span<const std::uint8_t> bytes, std::size_t start) {
  for (std::size_t at = start + 1; at < bytes.size(); ++at) {
    if (bytes[at] >= 0x80) return bytes[at] == kSysexEnd ? at + 1 : at;
  }
  return bytes.size();
}

constexpr bool StartsVoiceMessage(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at + kFormatOffset < bytes.size() && bytes[at] == kSysexStart && bytes[at + kMakerOffset] == kYamahaId &&
         bytes[at + kChannelOffset] <= kHighestChannelByte;
}

// A message of a format with a shape: its format's length when it ends there in F7,
// else up to where it ends.
constexpr FoundDump OneMessage(std::span<const std::uint8_t> bytes, std::size_t at, const DumpShape& shape) {
  const std::size_t length = shape.MessageBytes();
  const std::uint8_t format = bytes[at + kFormatOffset];
  if (bytes.size() - at >= length && bytes[at + length - 1] == kSysexEnd) {
    return FoundDump{at, bytes.subspan(at, length), format, true};
  }
  return FoundDump{at, bytes.subspan(at, MessageEnd(bytes, at) - at), format, false};
}

constexpr bool HoldsVoiceHeaderText(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::size_t text = at + kTx81zHeaderTextOffset;
  return bytes.size() >= text + kTx81zHeaderText.size() &&
         std::equal(kTx81zHeaderText.begin(), kTx81zHeaderText.end(), bytes.begin() + text);
}

// A format 126 message with the voice's header text, and the format 3 message that
// must follow it where the conversion takes it (41 bytes on).
constexpr FoundDump CombinedDump(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::size_t first_end = MessageEnd(bytes, at);
  const std::size_t inner = at + kTx81zInnerMessageOffset;
  if (!StartsVoiceMessage(bytes, inner) ||
      bytes[inner + kFormatOffset] != static_cast<std::uint8_t>(SysexFormat::kFourOpSingleVoice)) {
    return FoundDump{at, bytes.subspan(at, first_end - at), static_cast<std::uint8_t>(SysexFormat::kTx81zAdditional), false};
  }
  const FoundDump voice = OneMessage(bytes, inner, *ShapeOfFormat(static_cast<std::uint8_t>(SysexFormat::kFourOpSingleVoice)));
  return FoundDump{at, bytes.subspan(at, inner - at + voice.bytes.size()),
                   static_cast<std::uint8_t>(SysexFormat::kTx81zAdditional), voice.whole && first_end == inner};
}

}  // namespace dump_scan_detail

// The first voice dump that starts at or after from; nothing when there is none.
constexpr std::optional<FoundDump> FindNextDump(std::span<const std::uint8_t> bytes, std::size_t from) {
  using namespace dump_scan_detail;
  for (std::size_t at = from; at < bytes.size(); ++at) {
    if (!StartsVoiceMessage(bytes, at)) continue;
    const std::uint8_t format = bytes[at + kFormatOffset];
    if (const std::optional<DumpShape> shape = ShapeOfFormat(format)) return OneMessage(bytes, at, *shape);
    if (format == static_cast<std::uint8_t>(SysexFormat::kTx81zAdditional) && HoldsVoiceHeaderText(bytes, at)) {
      return CombinedDump(bytes, at);
    }
  }
  return std::nullopt;
}

// Calls take(dump, position) for each dump in order, position counted from 1, up to
// kMostDumpsAFile of them; answers whether more dumps followed those taken.
template <typename Take>
constexpr bool ForEachDump(std::span<const std::uint8_t> bytes, Take take) {
  std::size_t position = 0;
  for (std::optional<FoundDump> dump = FindNextDump(bytes, 0); dump;
       dump = FindNextDump(bytes, dump->offset + dump->bytes.size())) {
    if (position == kMostDumpsAFile) return true;
    take(*dump, ++position);
  }
  return false;
}

}  // namespace opalwing
