// The instrument's level scale. Levels are compared as loudness in level units:
// 256 units = one doubling of amplitude (6.02 dB), so one step of the 0-99 output
// level, 0.75 dB or an eighth of a doubling, is 32 units. Everything that sets an
// operator's level (envelope, output level, keyboard scaling, velocity, amplitude
// modulation) adds or subtracts units; the sum becomes a gain only at the end.
#pragma once

#include <array>
#include <cstdint>

#include "synthesis/deterministic_math.h"
#include "synthesis/sine_table.h"

namespace opalwing::synthesis {

inline constexpr std::int32_t kUnitsPerDoubling = 256;
inline constexpr std::int32_t kUnitsPerStep = 32;        // one output level step, 0.75 dB
inline constexpr std::int32_t kFullScaleSteps = 127;     // level 99 on the scale below
inline constexpr std::int32_t kFullLoudness = kFullScaleSteps * kUnitsPerStep;  // 4064 = 0 dB
// 20 log10(2) dB a doubling.
inline constexpr double kUnitsPerDecibel = kUnitsPerDoubling / 6.0205999132796239;
// Velocity can lift an operator above its nominal level by up to this much.
inline constexpr std::int32_t kLoudestAboveFull = kUnitsPerDoubling;

// Steps of 0.75 dB above silence for a level 0-99 (output level and envelope levels
// alike). From 20 up each level step is one 0.75 dB step and 99 is full scale. Below
// 20 the instrument falls faster, by its own table, whose figures kLowLevelSteps holds
// (steps of 0.75 dB above silence, as the hardware-calibrated emulators read them; we
// measured level 10 at 72 dB under 99 against them, level 1 about 91 dB): four steps a
// level at the bottom, one near 20.
inline constexpr std::array<std::int32_t, 20> kLowLevelSteps{
    0, 5, 9, 13, 17, 20, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 42, 43, 45, 46};
constexpr std::int32_t ScaleLevel(int level) {
  if (level >= 99) return kFullScaleSteps;
  if (level >= 20) return level + (kFullScaleSteps - 99);
  if (level <= 0) return 0;
  return kLowLevelSteps[static_cast<std::size_t>(level)];
}

namespace level_detail {
constexpr std::array<std::int32_t, kUnitsPerDoubling> MakeGainTable() {
  std::array<std::int32_t, kUnitsPerDoubling> table{};
  for (int i = 0; i < kUnitsPerDoubling; ++i) {
    table[i] = static_cast<std::int32_t>(
        RoundToInteger(Exp2(-static_cast<double>(i) / kUnitsPerDoubling) * kFullAmplitude));
  }
  return table;
}
}  // namespace level_detail

// 2^(-i/256) in Q24: the fraction of a doubling below full scale.
inline constexpr std::array<std::int32_t, kUnitsPerDoubling> kGainTable =
    level_detail::MakeGainTable();

// The amplitude (Q24) of a loudness in units: kFullLoudness is 1.0, each 256 units less
// halve it, and 0 or less is silence. Up to kLoudestAboveFull louder than full is
// heard (up to 2.0); beyond that counts as that.
inline std::int32_t GainOfLoudness(std::int32_t loudness) {
  if (loudness <= 0) return 0;
  if (loudness >= kFullLoudness + kLoudestAboveFull) return 2 * kFullAmplitude;
  if (loudness > kFullLoudness) {
    const std::int32_t below = kFullLoudness + kLoudestAboveFull - loudness;
    return kGainTable[below % kUnitsPerDoubling] << 1;
  }
  const std::int32_t below = kFullLoudness - loudness;
  const std::int32_t doublings = below / kUnitsPerDoubling;
  if (doublings > kAmplitudeBits) return 0;
  return kGainTable[below % kUnitsPerDoubling] >> doublings;
}

}  // namespace opalwing::synthesis
