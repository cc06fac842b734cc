// A 4-operator voice's operators as the engine plays them: the typed operators whole,
// in their instruments' own terms. The voice-wide parts (algorithm wiring, feedback,
// LFO, transpose) live in Patch.
#pragma once

#include <array>

#include "synthesis/bounded.h"
#include "voices/four_operator_voice.h"

namespace opalwing::synthesis {

struct FourOperatorPatch {
  // operators[0] is OP1, as in Patch.
  std::array<voices::FourOperatorOperator, 4> operators{};
  Bounded<0, 3> amp_mod_sensitivity = 0;
};

}  // namespace opalwing::synthesis
