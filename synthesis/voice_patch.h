// The engine's patch of a typed voice: the voice-wide parts wired as its family's
// instruments wire them (algorithm rows, LFO, pitch envelope), the operators as its
// planner takes them. The voice is already limited to its ranges where it was read.
//
// A DX21's pitch envelope is played where the voice has one, by the six-operator
// instruments' pitch envelope law, as no measurement of the DX21's was at hand.
#pragma once

#include "synthesis/patch.h"
#include "voices/dx7_voice.h"
#include "voices/four_operator_voice.h"

namespace opalwing::synthesis {

Patch MakeDx7Patch(const voices::Dx7Voice& voice);
Patch MakeFourOperatorPatch(const voices::FourOperatorVoice& voice);

}  // namespace opalwing::synthesis
