// The 4-operator chips' laws (the OPM family: YM2151, YM2164, YM2414) for one operator
// of one note. Their envelope runs on the chip's 0-63 rate scale: attack and decay
// rates 0-31 count twice, the release 0-15 four times and two more, and rate scaling
// adds the note's key code shifted down by 3 - rate scaling.
#pragma once

#include <cstddef>

#include "synthesis/four_operator_patch.h"
#include "synthesis/operator_note.h"

namespace opalwing::synthesis {

// dB a second that a decay or release moves at the chip's rate 0-63, from the chips'
// published table of the time a fall takes over 96 dB:
//   rate   0-3    4            8           52        56        59       60-63
//   ms     never  110209.71    55104.85    26.91     13.45     7.49     6.73
// The speed doubles every four rates; the rates between go 5/4, 6/4 and 7/4 of their
// octave's first (59 gives 7.69 ms), and 60-63 are as fast as 60.
double ChipFallDecibelsPerSecond(int chip_rate);

// The attack approaches full level, each update shortening what is left by 1/16 of
// itself where a decay at the same rate would move one 0.09375 dB step: it moves by
// what is left over 1.5 dB, times the fall speed. Rates 62 and 63 jump to full at once.
inline constexpr int kInstantAttackChipRate = 62;

// The key code 0-31 of a MIDI note: four a octave, as the chips count them.
int FourOperatorKeyCode(int note);

// Hz of a TX81Z fixed frequency: the frequency number's upper four bits give 16 Hz a
// step (0 gives 8 Hz), the fine value adds 1 Hz a step, and the range doubles it
// 0-7 times: range 0 reaches 255 Hz, range 7 32640 Hz.
double FixedFrequencyHz(int frequency, int fine, int range);

// Operator k (0 = OP1) of patch for a note; note_log2_hz is the note's pitch after
// transpose.
OperatorNote PlanFourOperatorOperator(const FourOperatorPatch& patch, std::size_t k, int note, int velocity,
                                      double note_log2_hz);

}  // namespace opalwing::synthesis
