// The 4-operator chips' laws (the OPM family: YM2151, YM2164, YM2414) for one operator
// of one note, with what the TX81Z's firmware writes into them. Their envelope runs on
// the chip's 0-63 rate scale: attack and decay rates 0-31 count twice, the release 0-15
// four times and two more, and rate scaling adds the note's key code shifted down by
// 3 - rate scaling.
#pragma once

#include <cstddef>

#include "synthesis/four_operator_patch.h"
#include "synthesis/operator_note.h"

namespace opalwing::synthesis {

// dB a second that a decay or release moves at the chip's rate 0-63, from the chips'
// published table of the time a fall takes over 96 dB:
//   rate   0-1    4            8           52        56        59       60-63
//   ms     never  110209.71    55104.85    26.91     13.45     7.49     6.73
// The speed doubles every four rates; the rates between go 5/4, 6/4 and 7/4 of their
// octave's first (59 gives 7.69 ms), and 60-63 are as fast as 60. The lowest rates
// step as the chips' envelope counter does: 2 and 3 at half the speed of 4, 5 as 4,
// 6 and 7 at 6/4 of it.
double ChipFallDecibelsPerSecond(int chip_rate);

// The attack approaches full level, each update shortening what is left by 1/16 of
// itself where a decay at the same rate would move one 0.09375 dB step: it moves by
// what is left over 1.5 dB, times the fall speed. Rates 62 and 63 jump to full at once.
inline constexpr int kInstantAttackChipRate = 62;

// The chip's key code 0-31 of a MIDI note, the one rate scaling and detune follow: the
// chip counts its notes from C#, four codes an octave (three notes a code), so note 60
// is code 15, 36 is 7 and 96 is 27 ((note - 13) / 3).
int FourOperatorKeyCode(int note);

// Hz of a TX81Z fixed frequency: the frequency number's upper four bits give 16 Hz a
// step (0 gives 8 Hz), the fine value adds 1 Hz a step, and the range doubles it
// 0-7 times: range 0 reaches 255 Hz, range 7 32640 Hz. Where the upper bits are 0 the
// firmware takes fine no higher than 7 (8-15 Hz), as it does for the ratios there.
double FixedFrequencyHz(int frequency, int fine, int range);

// Hz that detune -3..+3 (stored 0-6, 3 = none) moves a note of key code 0-31 at ratio
// 1: the chips add steps from their published table to the phase increment, so a step
// is a few cents low down and under one cent at the top.
double DetuneHz(int detune, int key_code);

// Operator k (0 = OP1) of a 4-operator patch for a played note; note_log2_hz is the
// note's pitch after transpose. A ratio operator plays the chip's ratio: one of its 16
// multiples (0 = 0.5) times one of its four detune-2 steps (the 64 pairs in rising
// order are the TX81Z's 64 coarse frequencies), fine adding sixteenths to the multiple
// (0-7 to the multiple 0.5), detune added before the multiple. The firmware's total
// level takes the output level, level scaling, velocity and its lowering of the
// carriers of algorithms 5-8.
OperatorNote PlanFourOperatorOperator(const Patch& patch, std::size_t k, int note, int velocity,
                                      double note_log2_hz);

}  // namespace opalwing::synthesis
