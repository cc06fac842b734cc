// A 4-operator voice (DX21, DX27, DX100, DX11, TX81Z) as its own instruments play it:
// every parameter kept in the instruments' own terms and limited to its range. The
// voice-wide parts (algorithm wiring, feedback, LFO, transpose) live in Patch.
#pragma once

#include <array>

#include "synthesis/bounded.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {

struct FourOperatorOperatorPatch {
  Bounded<0, 31> attack_rate = 31;
  Bounded<0, 31> decay1_rate = 0;
  Bounded<0, 15> decay1_level = 15;   // 15 = holds at full level
  Bounded<0, 31> decay2_rate = 0;     // 0 = holds at the decay 1 level
  Bounded<0, 15> release_rate = 15;
  Bounded<0, 99> level_scaling = 0;
  Bounded<0, 3> rate_scaling = 0;
  Bounded<0, 7> velocity_sensitivity = 0;
  bool amp_mod_enable = false;
  Bounded<0, 99> output_level = 0;
  Bounded<0, 63> frequency = 4;       // ratio 1.00
  Bounded<0, 15> fine = 0;
  Bounded<0, 6> detune = 3;           // 3 = none
  bool fixed_frequency = false;
  Bounded<0, 7> fixed_range = 0;
  BoundedWaveform waveform = Waveform::kW1;
  Bounded<0, 3> eg_shift = 0;         // 0 = the envelope's whole reach; 1-3 = 48, 24, 12 dB
};

struct FourOperatorPatch {
  // operators[0] is OP1, as in Patch.
  std::array<FourOperatorOperatorPatch, 4> operators{};
  Bounded<0, 3> amp_mod_sensitivity = 0;
};

}  // namespace opalwing::synthesis
