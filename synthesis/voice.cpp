#include "synthesis/voice.h"

#include <algorithm>
#include <bit>

#include "synthesis/four_operator_note.h"
#include "synthesis/frequency.h"
#include "synthesis/level_scale.h"
#include "synthesis/modulation_index.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {
namespace {

// Feedback adds the mean of the operator's last two outputs to its phase, as far as
// the family's index says. Averaging two samples keeps strong feedback from breaking
// into noise, as on the instrument.
std::uint32_t FeedbackPhase(std::int32_t a, std::int32_t b, int feedback, int shift) {
  if (feedback == 0) return 0;
  const std::int32_t mean = (a >> 1) + (b >> 1);
  return static_cast<std::uint32_t>(mean) << (feedback + shift);
}

}  // namespace

void Voice::Start(const Patch& patch, int note, int velocity, double sample_rate, std::size_t lfo_slot) {
  patch_ = patch;
  note_ = note;
  sample_rate_ = sample_rate;
  lfo_slot_ = lfo_slot;
  sounding_ = true;
  released_ = false;
  fresh_ = true;
  index_ = ModulationIndexOf(patch.family);
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    const OperatorNote plan = PlanOperator(k, note, velocity);
    OperatorState& state = operators_[k];
    state.envelope.Start(plan.envelope, sample_rate);
    if (patch.key_sync) state.phase = 0;
    state.fixed_units = plan.fixed_units;
    state.log2_hz = plan.log2_hz;
    state.am_reach = plan.am_reach;
    state.follows_pitch = plan.follows_pitch;
    state.waveform = plan.waveform;
    state.eg_shift = plan.eg_shift;
  }
  if (patch.key_sync) feedback_history_[0] = feedback_history_[1] = 0;
  pitch_envelope_.Start(patch.pitch_envelope);
}

OperatorNote Voice::PlanOperator(std::size_t k, int note, int velocity) const {
  const double note_log2_hz = NoteLog2Hz(note, patch_.transpose);
  if (patch_.family == PatchFamily::kFourOperator) {
    return PlanFourOperatorOperator(patch_, k, note, velocity, note_log2_hz);
  }
  return PlanDx7Operator(patch_.operators[k], note, velocity, note_log2_hz);
}

void Voice::Release() {
  released_ = true;
  for (std::size_t k = 0; k < OperatorCount(); ++k) operators_[k].envelope.Release();
  pitch_envelope_.Release();
}

bool Voice::CarriersFinished() const {
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    if (!(patch_.algorithm.carriers & (1u << k))) continue;
    const OperatorState& state = operators_[k];
    const bool silent = state.envelope.LevelUnits() + state.fixed_units <= 0;
    if (!state.envelope.Finished() || !silent) return false;
  }
  return true;
}

std::uint32_t Voice::IncrementUnder(std::size_t k, double pitch_octaves) const {
  // The pitch envelope and the LFO move ratio operators only; a fixed frequency stays.
  const OperatorState& state = operators_[k];
  return PhaseIncrement(state.log2_hz + (state.follows_pitch ? pitch_octaves : 0.0), sample_rate_);
}

void Voice::SetBlockEnds(double pitch_octaves, const LfoModulation& lfo) {
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    increment_end_[k] = IncrementUnder(k, pitch_octaves + lfo.pitch_octaves);
    am_end_[k] = static_cast<std::int32_t>(operators_[k].am_reach * lfo.amp_share);
  }
}

// Every operator one sample on, from the highest number down, so that a modulator's
// output of this sample reaches its carrier in the same sample. The phase increment
// and the AM move in a straight line across the block, so modulation leaves no steps.
template <int kModulatorShift>
std::int32_t Voice::NextSample(std::int64_t i) {
  const Algorithm& algorithm = patch_.algorithm;
  const int feedback_from = algorithm.feedback_from - 1;
  const int feedback_into = algorithm.feedback_into - 1;
  constexpr auto kBlock = static_cast<std::int64_t>(kBlockSamples);
  std::array<std::int32_t, kMaxOperators> outputs{};
  for (int k = static_cast<int>(OperatorCount()) - 1; k >= 0; --k) {
    OperatorState& state = operators_[k];
    std::uint32_t phase = state.phase;
    for (unsigned mask = algorithm.modulators[k]; mask != 0; mask &= mask - 1) {
      phase += static_cast<std::uint32_t>(outputs[std::countr_zero(mask)]) << kModulatorShift;
    }
    if (k == feedback_into) {
      phase += FeedbackPhase(feedback_history_[0], feedback_history_[1], patch_.feedback, index_.feedback_shift);
    }
    const std::int32_t am =
        state.am_units + static_cast<std::int32_t>((am_end_[k] - state.am_units) * i / kBlock);
    // An EG shift narrows how far the envelope takes the level down from full.
    const std::int32_t envelope = kFullLoudness - ((kFullLoudness - state.envelope.Next()) >> state.eg_shift);
    const std::int32_t gain = GainOfLoudness(envelope + state.fixed_units - am);
    outputs[k] = static_cast<std::int32_t>((static_cast<std::int64_t>(WaveSample(state.waveform, phase)) * gain) >>
                                           kAmplitudeBits);
    const auto change = static_cast<std::int32_t>(increment_end_[k] - state.increment);
    state.phase += state.increment + static_cast<std::uint32_t>(change * i / kBlock);
  }
  feedback_history_[1] = feedback_history_[0];
  feedback_history_[0] = outputs[feedback_from];
  std::int32_t heard = 0;
  for (unsigned mask = algorithm.carriers; mask != 0; mask &= mask - 1) {
    heard += outputs[std::countr_zero(mask)];
  }
  return heard;
}

void Voice::Render(std::span<std::int64_t> mix, const LfoModulation& start, const LfoModulation& end) {
  if (!sounding_) return;
  if (fresh_) {
    // A note begins at its block's start values.
    SetBlockEnds(pitch_envelope_.Octaves(), start);
    for (std::size_t k = 0; k < OperatorCount(); ++k) {
      operators_[k].increment = increment_end_[k];
      operators_[k].am_units = am_end_[k];
    }
    fresh_ = false;
  }
  pitch_envelope_.Advance(static_cast<double>(mix.size()) / sample_rate_);
  SetBlockEnds(pitch_envelope_.Octaves(), end);
  std::int64_t i = 0;
  // The family's modulation index as a constant of the loop: a shift by a variable
  // costs the sample loop a register.
  if (index_.modulator_shift == kFourOperatorModulationIndex.modulator_shift) {
    for (std::int64_t& out : mix) out += NextSample<kFourOperatorModulationIndex.modulator_shift>(i++);
  } else {
    for (std::int64_t& out : mix) out += NextSample<kDx7ModulationIndex.modulator_shift>(i++);
  }
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    operators_[k].increment = increment_end_[k];
    operators_[k].am_units = am_end_[k];
  }
  if (released_ && CarriersFinished()) sounding_ = false;
}

}  // namespace opalwing::synthesis
