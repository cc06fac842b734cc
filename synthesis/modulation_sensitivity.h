// How far the LFO reaches at full depth (99) for each sensitivity setting. The
// instrument documents the settings, not these amounts; we chose them so that each
// setting roughly doubles the last, and the top pitch setting reaches an octave.
#pragma once

#include <array>
#include <cstdint>

namespace opalwing::synthesis {

// Octaves of pitch deviation for a pitch modulation sensitivity 0-7.
inline constexpr std::array<double, 8> kPitchSensitivityOctaves{
    0.0,         // 0: none
    1.0 / 96,    // 1: an eighth of a semitone
    1.0 / 48,    // 2: a quarter of a semitone
    1.0 / 24,    // 3: half a semitone
    1.0 / 12,    // 4: a semitone
    1.0 / 6,     // 5: two semitones
    1.0 / 3,     // 6: four semitones
    1.0,         // 7: an octave
};

// Level units taken away at the LFO's lowest point for an amplitude modulation
// sensitivity 0-3 (32 units = one 0.75 dB step).
inline constexpr std::array<std::int32_t, 4> kAmpSensitivityUnits{
    0,         // 0: none
    8 * 32,    // 1: 6 dB
    24 * 32,   // 2: 18 dB
    64 * 32,   // 3: 48 dB
};

}  // namespace opalwing::synthesis
