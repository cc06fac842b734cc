#include "synthesis/keyboard_scaling.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/level_scale.h"

namespace opalwing::synthesis {
namespace {

constexpr int kSemitonesAGroup = 3;
constexpr int kGroupsAtFullReach = 16;

// Steps of 0.75 dB for a curve at depth 0-99, groups away from the break point.
double CurveSteps(ScalingCurve curve, int depth, int groups) {
  const double shape =
      (curve == ScalingCurve::kMinusLinear || curve == ScalingCurve::kPlusLinear)
          ? static_cast<double>(groups)
          : (Exp2(groups / 4.0) - 1.0) * kGroupsAtFullReach / 15.0;
  const double steps = shape * depth / kGroupsAtFullReach;
  const bool plus = curve == ScalingCurve::kPlusLinear || curve == ScalingCurve::kPlusExponential;
  return plus ? steps : -steps;
}

}  // namespace

std::int32_t KeyboardLevelUnits(const KeyboardScaling& scaling, int note) {
  const int break_note = scaling.break_point + kBreakPointNoteOffset;
  const int distance = note - break_note;
  if (distance == 0) return 0;
  const int groups = std::min((std::abs(distance) + kSemitonesAGroup - 1) / kSemitonesAGroup,
                              kGroupsAtFullReach);
  const double steps = distance < 0
                           ? CurveSteps(scaling.left_curve, scaling.left_depth, groups)
                           : CurveSteps(scaling.right_curve, scaling.right_depth, groups);
  return static_cast<std::int32_t>(RoundToInteger(steps * kUnitsPerStep));
}

std::int32_t VelocityUnits(int sensitivity, int velocity) {
  const int softness = 127 - std::clamp(velocity, 1, 127);
  return sensitivity * 8 * softness * kUnitsPerStep / 127;
}

double RateScalingSteps(int rate_scaling, int note) {
  const int above = std::clamp(note - kBreakPointNoteOffset, 0, 84);
  return rate_scaling * above / 24.0;
}

}  // namespace opalwing::synthesis
