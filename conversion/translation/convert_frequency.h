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

// The ratio the TX81Z plays for a frequency number and fine value, each read through
// its bit group as ConvertFrequency reads it.
double Tx81zFrequencyRatio(std::uint8_t frequency_number, std::uint8_t fine_value);

// The ratio a DX7 plays for coarse and fine: coarse 0 is 0.5, and fine adds a hundredth
// of it a step. Coarse is read through its five bits.
double Dx7FrequencyRatio(Dx7Frequency frequency);

}  // namespace opalwing
