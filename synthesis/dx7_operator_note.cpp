#include <algorithm>

#include "synthesis/frequency.h"
#include "synthesis/keyboard_scaling.h"
#include "synthesis/level_scale.h"
#include "synthesis/modulation_sensitivity.h"
#include "synthesis/operator_note.h"

namespace opalwing::synthesis {

OperatorNote PlanDx7Operator(const OperatorPatch& op, int key, int velocity, double note_log2_hz) {
  OperatorNote plan;
  plan.envelope = Dx7EnvelopePlan(op.envelope, RateScalingSteps(op.rate_scaling, key));
  // Keyboard scaling cannot lift an operator past full level; velocity can.
  const std::int32_t scaled =
      std::min(ScaleLevel(op.output_level) * kUnitsPerStep + KeyboardLevelUnits(op.scaling, key), kFullLoudness);
  plan.fixed_units = scaled - kFullLoudness + VelocityUnits(op.velocity_sensitivity, velocity);
  // A level of 0 stays silent whatever the scaling adds.
  if (op.output_level == 0) plan.fixed_units = -2 * kFullLoudness;
  plan.log2_hz = OperatorLog2Hz(op, note_log2_hz);
  plan.follows_pitch = !op.fixed_frequency;
  plan.am_reach = kAmpSensitivityUnits[op.amp_mod_sensitivity];
  return plan;
}

}  // namespace opalwing::synthesis
