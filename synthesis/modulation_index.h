// How far a modulator and feedback move an operator's phase, for each patch family:
// the one place where the two families' indexes differ.
#pragma once

#include "synthesis/patch.h"
#include "synthesis/sine_table.h"

namespace opalwing::synthesis {

struct ModulationIndex {
  // A modulator's Q24 output shifted into the 32-bit phase (2^32 a cycle).
  int modulator_shift = 0;
  // Feedback f adds the mean of the operator's last two outputs (Q24) shifted by
  // f + feedback_shift; each step less halves it, and 0 is off.
  int feedback_shift = 0;
};

// Six-operator voices: a modulator at full output moves its carrier's phase by +-2
// cycles (4 pi radians); feedback 7 by one cycle.
inline constexpr ModulationIndex kDx7ModulationIndex{.modulator_shift = 32 - kAmplitudeBits + 1,
                                                     .feedback_shift = 1};
// The 4-operator chips: an operator's 14-bit output is halved into a phase of 1024
// steps a cycle, so a full modulator moves its carrier by +-4 cycles; feedback 7 shifts
// the sum of the last two outputs down by 3 into the same phase, +-2 cycles.
inline constexpr ModulationIndex kFourOperatorModulationIndex{.modulator_shift = 32 - kAmplitudeBits + 2,
                                                              .feedback_shift = 2};

constexpr ModulationIndex ModulationIndexOf(PatchFamily family) {
  return family == PatchFamily::kFourOperator ? kFourOperatorModulationIndex : kDx7ModulationIndex;
}

}  // namespace opalwing::synthesis
