// The waves a voice names: the LFO's, numbered as DX7 voice data numbers them (the
// numbering the engine plays and the translation writes), and the TX81Z's operator
// waveforms W1-W8.
#pragma once

#include <cstdint>

#include "voices/bounded.h"

namespace opalwing::voices {

enum class LfoWave : std::uint8_t {
  kTriangle = 0,
  kSawDown = 1,
  kSawUp = 2,
  kSquare = 3,
  kSine = 4,
  kSampleAndHold = 5,
};
using BoundedLfoWave = BoundedEnum<LfoWave, LfoWave::kSampleAndHold>;

enum class Waveform : std::uint8_t { kW1, kW2, kW3, kW4, kW5, kW6, kW7, kW8 };
using BoundedWaveform = BoundedEnum<Waveform, Waveform::kW8>;

}  // namespace opalwing::voices
