#include "synthesis/keyboard_scaling.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/level_scale.h"

namespace opalwing::synthesis {
namespace {

// The instrument counts the distance from the break point, and the key for rate
// scaling, in groups of three semitones.
constexpr int kSemitonesAGroup = 3;
// Rate scaling counts groups of three semitones from A-1 (note 21) up to 31 groups
// (note 114), and adds rate_scaling/8 of a rate step a group, in whole steps: the
// instrument's RS 3 at middle C takes a 40 dB fall at rate 50 from 0.64 s to about
// 0.31-0.33 s (4 steps), RS 7 at C4 to 0.051-0.069 s (14 steps).
constexpr int kRateScalingTopGroup = 31;
constexpr int kRateScalingEighths = 8;
constexpr int kLinearGroupsAtFullReach = 16;
// Beyond this the exponential curves have long taken every level away.
constexpr int kExponentialGroupsAtFullReach = 32;
// Steps at depth 99 for each doubling less than 2^(groups / 4): 18 steps at 12 groups.
constexpr double kExponentialStepsAtDepth99 = 18.0 / 7.0;

// Steps of 0.75 dB for a curve at depth 0-99, distance semitones from the break point.
double CurveSteps(ScalingCurve curve, int depth, int distance) {
  const int groups = (distance + kSemitonesAGroup - 1) / kSemitonesAGroup;
  const bool linear = curve == ScalingCurve::kMinusLinear || curve == ScalingCurve::kPlusLinear;
  const double steps =
      linear ? static_cast<double>(std::min(groups, kLinearGroupsAtFullReach)) * depth / kLinearGroupsAtFullReach
             : (Exp2(std::min(groups, kExponentialGroupsAtFullReach) / 4.0) - 1.0) *
                   kExponentialStepsAtDepth99 * depth / 99.0;
  const bool plus = curve == ScalingCurve::kPlusLinear || curve == ScalingCurve::kPlusExponential;
  return plus ? steps : -steps;
}

}  // namespace

std::int32_t KeyboardLevelUnits(const KeyboardScaling& scaling, int note) {
  const int break_note = scaling.break_point + kBreakPointNoteOffset;
  const int distance = note - break_note;
  if (distance == 0) return 0;
  const double steps = distance < 0
                           ? CurveSteps(scaling.left_curve, scaling.left_depth, -distance)
                           : CurveSteps(scaling.right_curve, scaling.right_depth, distance);
  return static_cast<std::int32_t>(RoundToInteger(steps * kUnitsPerStep));
}

std::int32_t VelocityUnits(int sensitivity, int velocity) {
  const double v = std::clamp(velocity, 1, 127);
  const double decibels_at_7 = -38.9 + v * (0.5434 - 0.001557 * v);
  return static_cast<std::int32_t>(RoundToInteger(decibels_at_7 * std::clamp(sensitivity, 0, 7) / 7.0 * kUnitsPerDecibel));
}

int RateScalingSteps(int rate_scaling, int note) {
  const int groups = std::clamp((note - kBreakPointNoteOffset) / kSemitonesAGroup, 0, kRateScalingTopGroup);
  return rate_scaling * groups / kRateScalingEighths;
}

}  // namespace opalwing::synthesis
