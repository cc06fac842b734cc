// What one operator does for one note, worked out from its patch at key on. The voice
// renders from this alone, whichever instrument's patch it came from: each patch
// family brings its own planner, with its own instrument's laws.
#pragma once

#include <cstdint>

#include "synthesis/envelope.h"
#include "synthesis/patch.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {

struct OperatorNote {
  EnvelopePlan envelope;
  double log2_hz = 0;
  bool follows_pitch = true;      // the pitch envelope and the LFO move it (not a fixed frequency)
  std::int32_t fixed_units = 0;   // output level, keyboard and velocity, in units
  std::int32_t am_reach = 0;      // units the LFO takes away at full depth
  Waveform waveform = Waveform::kW1;
  int eg_shift = 0;               // the envelope's reach is halved this many times
};

// A six-operator voice's operator. key: the note after transpose, which level and rate
// scaling follow; note_log2_hz: its pitch.
OperatorNote PlanDx7Operator(const OperatorPatch& op, int key, int velocity, double note_log2_hz);

}  // namespace opalwing::synthesis
