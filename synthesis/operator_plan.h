// One operator's note planned by its family's laws: the voice plays from this, and
// the translation by sound asks it what a voice's operator does, so that the two
// never part.
#pragma once

#include <cstddef>

#include "synthesis/operator_note.h"
#include "synthesis/patch.h"

namespace opalwing::synthesis {

// Operator k (0 = OP1) of patch for a played note (before the patch's transpose).
OperatorNote PlanOperatorNote(const Patch& patch, std::size_t k, int note, int velocity);

}  // namespace opalwing::synthesis
