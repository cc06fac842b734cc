// The values of one DX7 operator between translating a 4-operator one and writing
// the DX7 record.
#pragma once

#include <cstdint>

namespace opalwing {

// Every value a DX7 operator block holds, each already within 7 bits.
struct Dx7Operator {
  std::uint8_t eg_rate[4] = {};
  std::uint8_t eg_level[4] = {};
  std::uint8_t break_point = 0;
  std::uint8_t left_depth = 0;
  std::uint8_t right_depth = 0;
  std::uint8_t left_curve = 0;
  std::uint8_t right_curve = 0;
  std::uint8_t rate_scaling = 0;
  std::uint8_t amp_mod_sensitivity = 0;
  std::uint8_t velocity_sensitivity = 0;
  std::uint8_t output_level = 0;
  std::uint8_t oscillator_mode = 0;
  std::uint8_t coarse = 0;
  std::uint8_t fine = 0;
  std::uint8_t detune = 0;
};

// Data bytes of a SysEx message must stay below 80 hex: a higher one would end the
// message early on the synthesizer. Values copied from the input pass through here.
constexpr std::uint8_t SevenBits(unsigned value) { return static_cast<std::uint8_t>(value & 0x7F); }

}  // namespace opalwing
