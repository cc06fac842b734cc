#pragma once

#include <cstdint>

namespace opalwing {

struct Dx7Frequency {
  std::uint8_t coarse = 0;  // 0-31
  std::uint8_t fine = 0;    // 0-99
  friend bool operator==(const Dx7Frequency&, const Dx7Frequency&) = default;
};

// The DX7 coarse and fine values that reach the TX81Z ratio from below.
// frequency_number 0-63 and fine_value 0-15 (callers pass bit groups).
Dx7Frequency ConvertFrequency(std::uint8_t frequency_number, std::uint8_t fine_value);

}  // namespace opalwing
