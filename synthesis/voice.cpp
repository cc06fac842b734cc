#include "synthesis/voice.h"

#include <bit>

#include "synthesis/frequency.h"
#include "synthesis/keyboard_scaling.h"
#include "synthesis/level_scale.h"
#include "synthesis/modulation_sensitivity.h"
#include "synthesis/sine_table.h"

namespace opalwing::synthesis {
namespace {

// A modulator at full output moves its carrier's phase by +-2 cycles (4 pi radians):
// Q24 output shifted into the 32-bit phase, 2^32 a cycle.
constexpr int kModulationShift = 32 - kAmplitudeBits + 1;

// Feedback 7 adds the mean of the operator's last two outputs times a quarter cycle
// (pi/2 radians) to its phase; each step less halves it, and 0 is off.
std::uint32_t FeedbackPhase(std::int32_t a, std::int32_t b, int feedback) {
  if (feedback == 0) return 0;
  const std::int32_t mean = (a >> 1) + (b >> 1);
  return static_cast<std::uint32_t>(mean) << (feedback - 1);
}

}  // namespace

void Voice::Start(const Patch& patch, int note, int velocity, double sample_rate) {
  patch_ = patch;
  note_ = note;
  sample_rate_ = sample_rate;
  sounding_ = true;
  released_ = false;
  const double note_log2_hz = NoteLog2Hz(note, patch.transpose);
  for (std::size_t k = 0; k < patch.operator_count; ++k) {
    const OperatorPatch& op = patch.operators[k];
    OperatorState& state = operators_[k];
    state.envelope.Start(op.envelope, RateScalingSteps(op.rate_scaling, note), sample_rate);
    if (patch.key_sync) state.phase = 0;
    state.fixed_units = ScaleLevel(op.output_level) * kUnitsPerStep - kFullLoudness +
                        KeyboardLevelUnits(op.scaling, note) -
                        VelocityUnits(op.velocity_sensitivity, velocity);
    // A level of 0 stays silent whatever the scaling adds.
    if (op.output_level == 0) state.fixed_units = -2 * kFullLoudness;
    state.log2_hz = OperatorLog2Hz(op, note_log2_hz);
    state.am_units = kAmpSensitivityUnits[op.amp_mod_sensitivity];
  }
  if (patch.key_sync) feedback_history_[0] = feedback_history_[1] = 0;
  pitch_envelope_.Start(patch.pitch_envelope);
}

void Voice::Release() {
  released_ = true;
  for (std::size_t k = 0; k < patch_.operator_count; ++k) operators_[k].envelope.Release();
  pitch_envelope_.Release();
}

bool Voice::CarriersFinished() const {
  for (std::size_t k = 0; k < patch_.operator_count; ++k) {
    if (!(patch_.algorithm.carriers & (1u << k))) continue;
    const OperatorState& state = operators_[k];
    const bool silent = state.envelope.LevelUnits() + state.fixed_units <= 0;
    if (!state.envelope.Finished() || !silent) return false;
  }
  return true;
}

// Every operator one sample on, from the highest number down, so that a modulator's
// output of this sample reaches its carrier in the same sample.
std::int32_t Voice::NextSample() {
  const Algorithm& algorithm = patch_.algorithm;
  const int feedback_from = algorithm.feedback_from - 1;
  const int feedback_into = algorithm.feedback_into - 1;
  std::array<std::int32_t, kMaxOperators> outputs{};
  for (int k = static_cast<int>(patch_.operator_count) - 1; k >= 0; --k) {
    OperatorState& state = operators_[k];
    std::uint32_t phase = state.phase;
    for (unsigned mask = algorithm.modulators[k]; mask != 0; mask &= mask - 1) {
      phase += static_cast<std::uint32_t>(outputs[std::countr_zero(mask)]) << kModulationShift;
    }
    if (k == feedback_into) {
      phase += FeedbackPhase(feedback_history_[0], feedback_history_[1], patch_.feedback);
    }
    const std::int32_t gain = GainOfLoudness(state.envelope.Next() + state.fixed_units - am_now_[k]);
    outputs[k] = static_cast<std::int32_t>((static_cast<std::int64_t>(Sine(phase)) * gain) >> kAmplitudeBits);
    state.phase += state.increment;
  }
  feedback_history_[1] = feedback_history_[0];
  feedback_history_[0] = outputs[feedback_from];
  std::int32_t heard = 0;
  for (unsigned mask = algorithm.carriers; mask != 0; mask &= mask - 1) {
    heard += outputs[std::countr_zero(mask)];
  }
  return heard;
}

void Voice::Render(std::span<std::int32_t> mix, const BlockModulation& modulation) {
  if (!sounding_) return;
  const double pitch = pitch_envelope_.Octaves() + modulation.pitch_octaves;
  for (std::size_t k = 0; k < patch_.operator_count; ++k) {
    OperatorState& state = operators_[k];
    // We let fixed frequencies follow the pitch envelope and the LFO too.
    state.increment = PhaseIncrement(state.log2_hz + pitch, sample_rate_);
    am_now_[k] = static_cast<std::int32_t>(state.am_units * modulation.amp_share);
  }
  pitch_envelope_.Advance(static_cast<double>(mix.size()) / sample_rate_);

  for (std::int32_t& out : mix) out += NextSample();
  if (released_ && CarriersFinished()) sounding_ = false;
}

}  // namespace opalwing::synthesis
