#include "synthesis/four_operator_note.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/frequency.h"
#include "synthesis/keyboard_scaling.h"
#include "synthesis/level_scale.h"
#include "synthesis/modulation_sensitivity.h"
#include "sysex/four_op_frequency_ratios.h"

namespace opalwing::synthesis {
namespace {

constexpr double kRate4FallDecibelsPerSecond = 96.0 / 110.20971;
constexpr int kFastestChipRate = 60;
constexpr int kTopChipRate = 63;
constexpr double kDecibelsADecayStep = 3.0;    // decay 1 level
constexpr int kSilentDecayLevel = 0;            // decay 1 level 0: all the way down
// The attack's 1/16 of what is left, against a decay's one 0.09375 dB step: 1.5 dB.
constexpr std::int32_t kAttackUnitsAStep = 64;
// The attack ends a chip step (0.09375 dB, 4 units) short of where it aims.
constexpr std::int32_t kAttackOvershootUnits = 4;

int ChipRate(int rate, int times, int plus, int key_scaling) {
  if (rate == 0) return 0;
  return std::min(kTopChipRate, rate * times + plus + key_scaling);
}

std::int32_t UnitsBelowFull(double decibels) {
  return static_cast<std::int32_t>(RoundToInteger(decibels * kUnitsPerDecibel));
}

EnvelopePlan PlanEnvelope(const voices::FourOperatorOperator& op, int note) {
  const int key_scaling = FourOperatorKeyCode(note) >> (3 - op.rate_scaling);
  const int attack = ChipRate(op.attack_rate, 2, 0, key_scaling);
  EnvelopePlan plan;
  plan.levels[0] = kFullLoudness;
  plan.levels[1] = op.decay1_level == kSilentDecayLevel
                       ? 0
                       : std::max(0, kFullLoudness - UnitsBelowFull(kDecibelsADecayStep * (15 - op.decay1_level)));
  plan.levels[2] = 0;
  plan.levels[3] = 0;
  plan.fall_decibels_per_second = {
      ChipFallDecibelsPerSecond(attack),
      ChipFallDecibelsPerSecond(ChipRate(op.decay1_rate, 2, 0, key_scaling)),
      ChipFallDecibelsPerSecond(ChipRate(op.decay2_rate, 2, 0, key_scaling)),
      ChipFallDecibelsPerSecond(std::min(kTopChipRate, op.release_rate * 4 + 2 + key_scaling)),
  };
  plan.rise = RiseLaw{.start_units = attack >= kInstantAttackChipRate ? kFullLoudness : 0,
                      .ceiling_units = kFullLoudness + kAttackOvershootUnits,
                      .units_a_step = kAttackUnitsAStep};
  return plan;
}

}  // namespace

double ChipFallDecibelsPerSecond(int chip_rate) {
  if (chip_rate < 4) return 0;
  const int rate = std::min(chip_rate, kFastestChipRate);
  const int octave = rate / 4;
  return kRate4FallDecibelsPerSecond * (4 + rate % 4) / 4.0 * Exp2(octave - 1);
}

int FourOperatorKeyCode(int note) { return std::clamp(note, 0, 95) / 3; }

double FixedFrequencyHz(int frequency, int fine, int range) {
  const int upper = (std::clamp(frequency, 0, 63) >> 2);
  const int base = upper == 0 ? 8 : 16 * upper;
  return (base + std::clamp(fine, 0, 15)) * Exp2(std::clamp(range, 0, 7));
}

OperatorNote PlanFourOperatorOperator(const FourOperatorPatch& patch, std::size_t k, int note, int velocity,
                                      double note_log2_hz) {
  const voices::FourOperatorOperator& op = patch.operators.at(k);
  OperatorNote plan;
  plan.envelope = PlanEnvelope(op, note);
  const KeyboardScaling scaling{.break_point = voices::kFourOperatorScalingBreakPoint,
                                .right_depth = op.level_scaling,
                                .right_curve = static_cast<ScalingCurve>(voices::kFourOperatorScalingCurve)};
  const std::int32_t scaled =
      std::min(ScaleLevel(op.output_level) * kUnitsPerStep + KeyboardLevelUnits(scaling, note), kFullLoudness);
  plan.fixed_units = scaled - kFullLoudness + VelocityUnits(op.velocity_sensitivity, velocity);
  if (op.output_level == 0) plan.fixed_units = -2 * kFullLoudness;
  // Detune: we chose one cent a step either side of 3, as the six-operator voices'.
  const double detune_octaves = (op.detune - 3) / 1200.0;
  if (op.fixed_frequency) {
    plan.log2_hz = Log2(FixedFrequencyHz(op.frequency, op.fine, op.fixed_range));
    plan.follows_pitch = false;
  } else {
    const double ratio = kTx81zFrequencyRatios[static_cast<std::size_t>(static_cast<int>(op.frequency))]
                                              [static_cast<std::size_t>(static_cast<int>(op.fine))];
    plan.log2_hz = note_log2_hz + Log2(ratio) + detune_octaves;
  }
  plan.am_reach = op.amp_mod_enable ? kFourOperatorAmpSensitivityUnits[patch.amp_mod_sensitivity] : 0;
  plan.waveform = op.waveform;
  plan.eg_shift = op.eg_shift;
  return plan;
}

}  // namespace opalwing::synthesis
