// What the key and the velocity do to an operator's level and envelope speed. All
// results are in the units of level_scale.h, or in envelope rate steps.
#pragma once

#include <cstdint>

namespace opalwing::synthesis {

// The four keyboard level scaling curves, as the voice data numbers them.
enum class ScalingCurve : std::uint8_t {
  kMinusLinear = 0,
  kMinusExponential = 1,
  kPlusExponential = 2,
  kPlusLinear = 3,
};

struct KeyboardScaling {
  int break_point = 39;  // 0-99; 0 = A-1 (note 21), 39 = C3 (note 60)
  int left_depth = 0;    // 0-99
  int right_depth = 0;   // 0-99
  ScalingCurve left_curve = ScalingCurve::kMinusLinear;
  ScalingCurve right_curve = ScalingCurve::kMinusLinear;
};

inline constexpr int kBreakPointNoteOffset = 21;

// Level units added (positive curves) or taken away (negative curves) for a note.
// The distance from the break point counts in groups of three semitones, as the
// instrument's does. We chose the reach: at depth 99 the linear curves move the level
// by one 0.75 dB step a group for each 16.5 of depth (99 steps at 16 groups, four
// octaves away); the exponential curves start flat and reach the same 99 steps at
// 16 groups, doubling their slope every four groups.
std::int32_t KeyboardLevelUnits(const KeyboardScaling& scaling, int note);

// Level units taken away for a velocity 1-127 at a sensitivity 0-7: none at 127,
// and at sensitivity 7 up to 56 steps (42 dB) at the softest touch, in proportion.
std::int32_t VelocityUnits(int sensitivity, int velocity);

// Envelope rate steps (0-63 scale) added for a note at a rate scaling of 0-7: none
// up to note 21, then rate_scaling steps for each 24 semitones, so 7 adds 24.5 at note
// 105, the top of the instrument's keyboard scale: six doublings of speed. We chose
// the slope.
double RateScalingSteps(int rate_scaling, int note);

}  // namespace opalwing::synthesis
