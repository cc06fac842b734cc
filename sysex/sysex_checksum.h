#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sysex/dump_shape.h"
#include "sysex/sysex_envelope.h"

namespace opalwing {

// Two's complement of the sum of the data bytes, kept to 7 bits.
constexpr std::uint8_t SysexChecksum(std::span<const std::uint8_t> data) {
  unsigned sum = 0;
  for (std::uint8_t byte : data) sum += byte;
  return static_cast<std::uint8_t>((0u - sum) & 0x7Fu);
}

// Whether every Yamaha message in bytes (F0 43 0n format, a byte count in two 7-bit
// bytes, the data, the checksum) has the checksum of its data. A message cut short of
// its checksum is not judged.
constexpr bool EveryChecksumMatches(std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 0; at + kSysexHeaderBytes <= bytes.size(); ++at) {
    if (bytes[at] != kSysexStart || bytes[at + kMakerOffset] != kYamahaId) continue;
    const std::size_t count = ReadByteCount(bytes.subspan(at));
    const std::size_t checksum_at = at + kSysexHeaderBytes + count;
    if (checksum_at >= bytes.size()) break;
    if (SysexChecksum(bytes.subspan(at + kSysexHeaderBytes, count)) != bytes[checksum_at]) return false;
    at = checksum_at;
  }
  return true;
}

}  // namespace opalwing
