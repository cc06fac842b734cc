// A voice as the engine plays it: every parameter unpacked and limited to its range.
// Every field is a Bounded (or BoundedEnum), so a value is limited where the patch is
// made, whichever reader makes it, and a default patch is a valid, silent voice.
// A 4-operator voice shares the voice-wide parts (operator_count 4, its own algorithm
// rows, feedback, LFO, pitch envelope, transpose) and keeps its operators in its own
// instruments' terms, so the rest of the engine never sees a record layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "synthesis/algorithm.h"
#include "synthesis/bounded.h"
#include "synthesis/envelope.h"
#include "synthesis/four_operator_patch.h"
#include "synthesis/keyboard_scaling.h"
#include "voices/four_operator_voice.h"
#include "voices/waves.h"

namespace opalwing::synthesis {

struct OperatorPatch {
  EnvelopeSettings envelope;
  KeyboardScaling scaling;
  Bounded<0, 7> rate_scaling = 0;
  Bounded<0, 3> amp_mod_sensitivity = 0;
  Bounded<0, 7> velocity_sensitivity = 0;
  Bounded<0, 99> output_level = 0;
  bool fixed_frequency = false;
  Bounded<0, 31> coarse = 1;
  Bounded<0, 99> fine = 0;
  Bounded<0, 14> detune = 7;       // 7 = none
};

using voices::LfoWave;

struct LfoPatch {
  Bounded<0, 99> speed = 35;
  Bounded<0, 99> delay = 0;
  Bounded<0, 99> pitch_depth = 0;
  Bounded<0, 99> amp_depth = 0;
  bool sync = true;                // restart at each key on
  voices::BoundedLfoWave wave = LfoWave::kTriangle;
  Bounded<0, 7> pitch_sensitivity = 0;
  // The 4-operator instruments' LFO: their speeds, delays, amplitude depths and
  // sensitivities, and their own start of the triangle and square waves.
  bool four_operator_sensitivity = false;
};

// Which instruments' laws a patch's operators follow.
enum class PatchFamily : std::uint8_t { kDx7, kFourOperator };

struct Patch {
  PatchFamily family = PatchFamily::kDx7;
  // operators[0] is OP1; a DX7 voice's.
  std::array<OperatorPatch, kMaxOperators> operators{};
  // A 4-operator voice's operators.
  FourOperatorPatch four_operator{};
  Bounded<1, static_cast<int>(kMaxOperators)> operator_count = static_cast<int>(kMaxOperators);
  Algorithm algorithm{};
  Bounded<0, 7> feedback = 0;
  bool key_sync = true;            // oscillators restart at each key on
  LfoPatch lfo{};
  EnvelopeSettings pitch_envelope{{99, 99, 99, 99},
                                  {voices::kPitchLevelNoChange, voices::kPitchLevelNoChange,
                                   voices::kPitchLevelNoChange, voices::kPitchLevelNoChange}};
  Bounded<0, 48> transpose = 24;   // 24 = as played
};

}  // namespace opalwing::synthesis
