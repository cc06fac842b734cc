// The operators' waveforms. The six-operator instruments have the sine only; the TX81Z
// and DX11 have eight, W1-W8, drawn in their manuals: W1 the sine; W2 a sine with
// sharper peaks (each half squared); W3 and W4 the first half of W1 and W2 with the
// second half silent; W5 and W6 a whole W1 and W2 cycle squeezed into the first half;
// W7 and W8 the same with both squeezed halves positive. We took the sharper peak as
// the square of the sine, the shape the chips' logarithmic sine table gives when its
// value is doubled.
#pragma once

#include <cstdint>

#include "synthesis/bounded.h"
#include "synthesis/sine_table.h"
#include "voices/waves.h"

namespace opalwing::synthesis {

using voices::BoundedWaveform;
using voices::Waveform;

namespace waveform_detail {
// sin * |sin| in Q24, the same sign as the sine.
inline std::int32_t SharpSine(std::uint32_t phase) {
  const std::int64_t s = Sine(phase);
  return static_cast<std::int32_t>((s * (s < 0 ? -s : s)) >> kAmplitudeBits);
}
inline std::int32_t Shape(bool sharp, std::uint32_t phase) { return sharp ? SharpSine(phase) : Sine(phase); }
}  // namespace waveform_detail

// The wave at a phase (2^32 = one cycle), Q24.
inline std::int32_t WaveSample(Waveform wave, std::uint32_t phase) {
  using waveform_detail::Shape;
  if (wave == Waveform::kW1) return Sine(phase);
  const auto index = static_cast<unsigned>(wave);
  const bool sharp = (index & 1) != 0;
  const bool first_half = phase < 0x80000000u;
  switch (index >> 1) {
    case 0:  // W1, W2
      return Shape(sharp, phase);
    case 1:  // W3, W4
      return first_half ? Shape(sharp, phase) : 0;
    case 2:  // W5, W6
      return first_half ? Shape(sharp, phase << 1) : 0;
    default:  // W7, W8: both squeezed halves taken from the positive half
      return first_half ? Shape(sharp, (phase << 1) & 0x7FFFFFFFu) : 0;
  }
}

}  // namespace opalwing::synthesis
