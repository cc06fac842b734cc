#pragma once

#include <cstdint>
#include <span>

namespace opalwing {

// Two's complement of the sum of the data bytes, kept to 7 bits.
constexpr std::uint8_t SysexChecksum(std::span<const std::uint8_t> data) {
  unsigned sum = 0;
  for (std::uint8_t byte : data) sum += byte;
  return static_cast<std::uint8_t>((0u - sum) & 0x7Fu);
}

}  // namespace opalwing
