// What the key and the velocity do to an operator's level and envelope speed. All
// results are in the units of level_scale.h, or in envelope rate steps.
#pragma once

#include <cstdint>

#include "synthesis/bounded.h"

namespace opalwing::synthesis {

// The four keyboard level scaling curves, as the voice data numbers them.
enum class ScalingCurve : std::uint8_t {
  kMinusLinear = 0,
  kMinusExponential = 1,
  kPlusExponential = 2,
  kPlusLinear = 3,
};

using BoundedCurve = BoundedEnum<ScalingCurve, ScalingCurve::kPlusLinear>;

struct KeyboardScaling {
  Bounded<0, 99> break_point = 39;  // 0 = A-1 (note 21), 39 = C3 (note 60)
  Bounded<0, 99> left_depth = 0;
  Bounded<0, 99> right_depth = 0;
  BoundedCurve left_curve = ScalingCurve::kMinusLinear;
  BoundedCurve right_curve = ScalingCurve::kMinusLinear;
};

inline constexpr int kBreakPointNoteOffset = 21;

// Level units added (positive curves) or taken away (negative curves) for a note.
// The distance from the break point counts in groups of three semitones, as the
// instrument's does. At depth 99 the linear curves move the level by one 0.75 dB step
// a group for each 16.5 of depth (99 steps at 16 groups, four octaves away). The
// exponential curves start flat and double their slope every octave (four groups):
// at depth 99 they reach 18 steps (13.5 dB) three octaves away, as the instrument
// does, 2 dB one octave away and 29 dB four octaves away. Depth scales both in
// proportion.
std::int32_t KeyboardLevelUnits(const KeyboardScaling& scaling, int note);

// Level units added for a velocity 1-127 at a sensitivity 0-7: none at sensitivity
// 0, and in proportion to it up to the instrument's curve at 7, which is near the
// nominal level at velocity 100 and louder above. Measured at sensitivity 7 beside
// what the curve (a parabola through them) gives:
//   velocity   30      64       100   127
//   measured   -24 dB  -10.5 dB  0 dB  +5 dB
//   here       -24.0   -10.5    -0.1   +5.0
std::int32_t VelocityUnits(int sensitivity, int velocity);

// Whole envelope rate steps (0-63 scale) added for a note (after transpose) at a rate
// scaling of 0-7: none below note 24, then rate_scaling eighths of a step for each
// three semitones above note 21, rounded down, so 7 adds 27 at note 114 and above.
int RateScalingSteps(int rate_scaling, int note);

}  // namespace opalwing::synthesis
