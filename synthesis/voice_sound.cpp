#include "synthesis/voice_sound.h"

#include <algorithm>
#include <cmath>

#include "synthesis/level_scale.h"
#include "synthesis/lfo.h"
#include "synthesis/modulation_index.h"
#include "synthesis/modulation_sensitivity.h"
#include "synthesis/operator_plan.h"

namespace opalwing::synthesis {
namespace {

// The attack's time is taken to 3 dB under its level, where a listener hears it
// arrive (its last approach is a slow creep on either family).
constexpr double kAttackArrivedDecibels = 3.0;
constexpr double kCentsAnOctave = 1200.0;
constexpr double kDecibelsADoubling = 6.0205999132796239;

double DecibelsOfUnits(double units) { return (units - kFullLoudness) / kUnitsPerDecibel; }

// The rise law solved for time: the level approaches the ceiling as
// ceiling - (ceiling - start) e^(-speed t / units_a_step), speed in units a second.
double RiseSeconds(const EnvelopePlan& plan) {
  const double speed = plan.fall_decibels_per_second[0] * kUnitsPerDecibel;
  const double target = plan.levels[0] - kAttackArrivedDecibels * kUnitsPerDecibel;
  const double start = plan.rise.start_units;
  if (start >= target) return 0;
  if (speed <= 0) return INFINITY;
  const double ceiling = plan.rise.ceiling_units;
  return plan.rise.units_a_step / speed * std::log((ceiling - start) / (ceiling - target));
}

// An EG shift narrows the envelope's reach: the levels and the speeds both shrink.
EnvelopeSound EnvelopeSoundOf(const EnvelopePlan& plan, int eg_shift) {
  EnvelopeSound sound;
  const double narrowing = std::ldexp(1.0, -eg_shift);
  sound.attack_seconds = RiseSeconds(plan);
  for (std::size_t i = 0; i < 4; ++i) sound.level_decibels[i] = DecibelsOfUnits(plan.levels[i]) * narrowing;
  for (std::size_t i = 0; i < 3; ++i) {
    sound.fall_decibels_per_second[i] = plan.fall_decibels_per_second[i + 1] * narrowing;
  }
  return sound;
}

}  // namespace

OperatorSound SoundOfOperator(const Patch& patch, std::size_t k, int note, int velocity) {
  const OperatorNote plan = PlanOperatorNote(patch, k, note, velocity);
  OperatorSound sound;
  sound.envelope = EnvelopeSoundOf(plan.envelope, plan.eg_shift);
  sound.level_decibels = plan.fixed_units / kUnitsPerDecibel;
  sound.hz = std::exp2(plan.log2_hz);
  sound.fixed = !plan.follows_pitch;
  sound.waveform = plan.waveform;
  return sound;
}

// Each step of shift doubles the phase a modulator's output moves.
double ModulatorDeviationDecibels(PatchFamily family) {
  return (ModulationIndexOf(family).modulator_shift - kDx7ModulationIndex.modulator_shift) * kDecibelsADoubling;
}

double FeedbackDeviationDecibels(PatchFamily family) {
  return (ModulationIndexOf(family).feedback_shift - kDx7ModulationIndex.feedback_shift) * kDecibelsADoubling;
}

LfoSound SoundOfLfo(const Patch& patch) {
  const LfoPatch& lfo = patch.lfo;
  LfoSound sound;
  sound.hz = LfoSpeedHz(lfo);
  sound.full_depth_seconds = LfoFullDepthSeconds(lfo);
  sound.vibrato_cents = VibratoReachOctaves(lfo) * kCentsAnOctave;
  sound.amp_share = AmpDepthShare(lfo);
  return sound;
}

double TremoloDecibels(PatchFamily family, int sensitivity) {
  const auto at = static_cast<std::size_t>(std::clamp(sensitivity, 0, 3));
  const std::int32_t units =
      family == PatchFamily::kFourOperator ? kFourOperatorAmpSensitivityUnits[at] : kAmpSensitivityUnits[at];
  return units / kUnitsPerDecibel;
}

}  // namespace opalwing::synthesis
