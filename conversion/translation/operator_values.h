// The values of one operator between reading the 4-op record and writing the DX7 one.
#pragma once

#include <cstdint>

namespace opalwing {

// As read from either 4-op record form; whole-byte fields may hold any byte.
struct FourOpOperator {
  std::uint8_t attack_rate = 0;
  std::uint8_t decay1_rate = 0;
  std::uint8_t decay2_rate = 0;
  std::uint8_t release_rate = 0;
  std::uint8_t decay1_level = 0;
  std::uint8_t level_scaling = 0;
  std::uint8_t rate_scaling = 0;  // 0-3
  std::uint8_t amp_mod_sensitivity = 0;  // the voice's, already gated by the operator's enable
  std::uint8_t output_level = 0;
  std::uint8_t frequency = 0;     // 0-63
  std::uint8_t detune = 0;        // 0-7
  std::uint8_t fine = 0;          // 0-15
};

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

Dx7Operator TranslateOperator(const FourOpOperator& source);

// Data bytes of a SysEx message must stay below 80 hex: a higher one would end the
// message early on the synthesizer. Values copied from the input pass through here.
constexpr std::uint8_t SevenBits(unsigned value) { return static_cast<std::uint8_t>(value & 0x7F); }

}  // namespace opalwing
