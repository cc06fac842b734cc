// The operators' sine wave: one cycle as a table, filled at compile time.
// Phase: unsigned 32 bits, 2^32 = one cycle. Amplitude: Q24 (1 << 24 = 1.0).
#pragma once

#include <array>
#include <cstdint>

#include "synthesis/deterministic_math.h"

namespace opalwing::synthesis {

inline constexpr int kSineTableBits = 12;
inline constexpr std::uint32_t kSineTableSize = 1u << kSineTableBits;
inline constexpr int kAmplitudeBits = 24;
inline constexpr std::int32_t kFullAmplitude = 1 << kAmplitudeBits;

namespace sine_detail {
// sin(2 pi i / size) from the Taylor series on the first quarter, by symmetry elsewhere.
constexpr double QuarterSine(double x) {  // x in [0, pi/2]
  double term = x;
  double sum = x;
  for (int n = 1; n < 14; ++n) {
    term = -term * x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}
constexpr std::array<std::int32_t, kSineTableSize + 1> MakeSineTable() {
  constexpr double kPi = 3.14159265358979323846;
  std::array<std::int32_t, kSineTableSize + 1> table{};
  const std::uint32_t quarter = kSineTableSize / 4;
  for (std::uint32_t i = 0; i <= kSineTableSize; ++i) {
    const std::uint32_t in_half = i % (kSineTableSize / 2);
    const std::uint32_t mirrored = in_half <= quarter ? in_half : kSineTableSize / 2 - in_half;
    const double value = QuarterSine(kPi / 2 * mirrored / quarter);
    const double sign = (i % kSineTableSize) < kSineTableSize / 2 ? 1.0 : -1.0;
    table[i] = static_cast<std::int32_t>(RoundToInteger(sign * value * kFullAmplitude));
  }
  return table;
}
}  // namespace sine_detail

// One extra entry (the start of the next cycle) so that interpolation needs no wrap.
inline constexpr std::array<std::int32_t, kSineTableSize + 1> kSineTable =
    sine_detail::MakeSineTable();

// sin(2 pi phase / 2^32) in Q24, linearly interpolated between table entries (error
// below 1e-6 of full scale).
inline std::int32_t Sine(std::uint32_t phase) {
  constexpr int kFractionBits = 32 - kSineTableBits;
  const std::uint32_t index = phase >> kFractionBits;
  const auto fraction = static_cast<std::int32_t>((phase >> (kFractionBits - 16)) & 0xFFFFu);
  const std::int32_t a = kSineTable[index];
  const std::int32_t b = kSineTable[index + 1];
  // Neighbours differ by at most 2 pi / 4096 of full scale (25736), so the product
  // stays under 2^31.
  return a + (((b - a) * fraction) >> 16);
}

}  // namespace opalwing::synthesis
