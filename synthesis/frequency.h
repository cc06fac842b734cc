// Operator frequencies, worked out in log2 of Hz so that pitch envelope and LFO simply
// add octaves. Only the deterministic arithmetic of deterministic_math.h is used.
#pragma once

#include <cstdint>

#include "synthesis/patch.h"

namespace opalwing::synthesis {

inline constexpr int kA4Note = 69;
inline constexpr double kA4Hz = 440.0;
inline constexpr int kTransposeCentre = 24;  // middle C: notes sound as played

// log2 of the frequency in Hz that a note plays at a transpose 0-48 (24: as played;
// each step a semitone).
double NoteLog2Hz(int note, int transpose);

// log2 of the operator's frequency for a note of log2 frequency note_log2_hz: in ratio
// mode coarse (0 = 0.5) times 1 + fine/100; in fixed mode 10^(coarse mod 4) Hz times
// 10^(fine/100), whatever the note and transpose. Detune 0-14 moves it by detune - 7
// steps: in ratio mode of DetuneStepOctaves at the note, in fixed mode of a cent.
double OperatorLog2Hz(const OperatorPatch& op, double note_log2_hz);

// One ratio-mode detune step of the DX7 at a note of log2 frequency note_log2_hz, in
// octaves: not a fixed number of cents, but fewer as the note rises (2.46 cents at C1,
// 0.97 at A4, 0.68 at C6, as measured on an instrument).
double DetuneStepOctaves(double note_log2_hz);

// The phase increment of a frequency at a sample rate: 2^32 = one cycle a sample,
// taken modulo one cycle (a frequency above half the rate folds back).
std::uint32_t PhaseIncrement(double log2_hz, double sample_rate);

// The same from the frequency itself (Exp2 of log2_hz).
std::uint32_t PhaseIncrementOfHz(double hz, double sample_rate);

// log2(x) for x > 0, from the same arithmetic.
double Log2(double x);

}  // namespace opalwing::synthesis
