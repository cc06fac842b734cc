// A voice as the engine plays it: every parameter unpacked and limited to its range.
// A 4-operator voice will be read into the same shape (operator_count 4, its own
// algorithm rows), so the rest of the engine never sees a record layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "synthesis/algorithm.h"
#include "synthesis/envelope.h"
#include "synthesis/keyboard_scaling.h"

namespace opalwing::synthesis {

struct OperatorPatch {
  EnvelopeSettings envelope;
  KeyboardScaling scaling;
  int rate_scaling = 0;           // 0-7
  int amp_mod_sensitivity = 0;    // 0-3
  int velocity_sensitivity = 0;   // 0-7
  int output_level = 0;           // 0-99
  bool fixed_frequency = false;
  int coarse = 1;                 // 0-31
  int fine = 0;                   // 0-99
  int detune = 7;                 // 0-14, 7 = none
};

enum class LfoWave : std::uint8_t {
  kTriangle = 0,
  kSawDown = 1,
  kSawUp = 2,
  kSquare = 3,
  kSine = 4,
  kSampleAndHold = 5,
};

struct LfoPatch {
  int speed = 35;           // 0-99
  int delay = 0;            // 0-99
  int pitch_depth = 0;      // 0-99
  int amp_depth = 0;        // 0-99
  bool sync = true;         // restart at each key on
  LfoWave wave = LfoWave::kTriangle;
  int pitch_sensitivity = 0;  // 0-7
};

struct Patch {
  // operators[0] is OP1.
  std::array<OperatorPatch, kMaxOperators> operators{};
  std::size_t operator_count = kMaxOperators;
  Algorithm algorithm{};
  int feedback = 0;         // 0-7
  bool key_sync = true;     // oscillators restart at each key on
  LfoPatch lfo{};
  EnvelopeSettings pitch_envelope{{99, 99, 99, 99}, {50, 50, 50, 50}};
  int transpose = 24;       // 0-48, 24 = as played
};

}  // namespace opalwing::synthesis
