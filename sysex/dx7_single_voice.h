// One DX7 voice as the single-voice message (format 0, 163 bytes): the frame around
// a 155-byte record (voices/dx7_writing.h makes the record of a bank's voice).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "sysex/sysex_checksum.h"
#include "sysex/sysex_envelope.h"
#include "sysex/voice_records.h"

namespace opalwing {

// Puts the header before, and the record's checksum and F7 after, a record already in
// its place in message (from byte 6).
constexpr void FrameDx7SingleMessage(std::span<std::uint8_t, kDx7SingleMessageBytes> message) {
  std::copy(kDx7SingleHeader.begin(), kDx7SingleHeader.end(), message.begin());
  message[kSysexHeaderBytes + kDx7SingleDataBytes] =
      SysexChecksum(message.subspan<kSysexHeaderBytes, kDx7SingleDataBytes>());
  message[kDx7SingleMessageBytes - 1] = kSysexEnd;
}

}  // namespace opalwing
