// How far the LFO reaches at full depth (99) for each sensitivity setting.
#pragma once

#include <array>
#include <cstdint>

namespace opalwing::synthesis {

// Octaves of pitch deviation either way for a pitch modulation sensitivity 0-7: the
// instrument's vibrato at depth 99, measured peak to peak, is
//   0     1       2        3        4        5        6         7
//   none  90 ct   180 ct   300 ct   518 ct   850 ct   1400 ct   2400 ct
inline constexpr std::array<double, 8> kPitchSensitivityOctaves{
    0.0, 90.0 / 2400, 180.0 / 2400, 300.0 / 2400, 518.0 / 2400, 850.0 / 2400, 1400.0 / 2400, 1.0};

// The same for the 4-operator instruments, whose vibrato at full depth the manual gives
// as 5, 10, 20, 50, 100, 400 and 700 cents either way; measured on the TX81Z (its chip
// driven as its firmware drives it) sensitivities 1-3 and 7 reach further:
//   0     1        2        3        4       5        6        7
//   none  5.8 ct   11.0 ct  21.8 ct  50 ct   100 ct   400 ct   715 ct   either way
inline constexpr std::array<double, 8> kFourOperatorPitchSensitivityOctaves{
    0.0, 5.8 / 1200, 11.0 / 1200, 21.8 / 1200, 50.0 / 1200, 100.0 / 1200, 400.0 / 1200, 715.0 / 1200};

// Level units taken away at the LFO's lowest point for an amplitude modulation
// sensitivity 0-3 (32 units = one 0.75 dB step).
inline constexpr std::array<std::int32_t, 4> kAmpSensitivityUnits{
    0,         // 0: none
    8 * 32,    // 1: 6 dB
    24 * 32,   // 2: 18 dB
    64 * 32,   // 3: 48 dB
};

// The same for the 4-operator chips, published as 0, 23.9, 47.8 and 95.6 dB at full
// depth (kUnitsPerDecibel = 42.52 units a dB).
inline constexpr std::array<std::int32_t, 4> kFourOperatorAmpSensitivityUnits{0, 1016, 2033, 4066};

}  // namespace opalwing::synthesis
