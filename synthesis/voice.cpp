#include "synthesis/voice.h"

#include <algorithm>
#include <bit>

#include "synthesis/four_operator_note.h"
#include "synthesis/frequency.h"
#include "synthesis/level_scale.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {
namespace {

// A modulator at full output moves its carrier's phase by +-2 cycles (4 pi radians):
// Q24 output shifted into the 32-bit phase, 2^32 a cycle.
constexpr int kModulationShift = 32 - kAmplitudeBits + 1;

// Feedback 7 adds the mean of the operator's last two outputs times one cycle (2 pi
// radians) to its phase; each step less halves it, and 0 is off. Averaging two
// samples keeps strong feedback from breaking into noise, as on the instrument.
std::uint32_t FeedbackPhase(std::int32_t a, std::int32_t b, int feedback) {
  if (feedback == 0) return 0;
  const std::int32_t mean = (a >> 1) + (b >> 1);
  return static_cast<std::uint32_t>(mean) << (feedback + 1);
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
  const double note_log2_hz = NoteLog2Hz(note, patch.transpose);
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    OperatorState& state = operators_[k];
    state.note = PlanOperator(k, note, velocity, note_log2_hz);
    state.envelope.Start(state.note.envelope, sample_rate);
    if (patch.key_sync) state.phase = 0;
  }
  if (patch.key_sync) feedback_history_[0] = feedback_history_[1] = 0;
  pitch_envelope_.Start(patch.pitch_envelope);
}

OperatorNote Voice::PlanOperator(std::size_t k, int note, int velocity, double note_log2_hz) const {
  if (patch_.family == PatchFamily::kFourOperator) {
    return PlanFourOperatorOperator(patch_.four_operator, k, note, velocity, note_log2_hz);
  }
  // The six-operator instrument scales level and rates by the key after transpose.
  const int key = note + patch_.transpose - kTransposeCentre;
  return PlanDx7Operator(patch_.operators[k], key, velocity, note_log2_hz);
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
    // At the envelope's level 0 a carrier is done, whatever velocity lifts it by: the
    // lift would only hold it some 117 dB down for ever, keeping its voice.
    const std::int32_t level = state.envelope.LevelUnits();
    const bool silent = level <= 0 || level + state.note.fixed_units <= 0;
    if (!state.envelope.Finished() || !silent) return false;
  }
  return true;
}

std::uint32_t Voice::IncrementUnder(std::size_t k, double pitch_octaves) const {
  // The pitch envelope and the LFO move ratio operators only; a fixed frequency stays.
  const OperatorState& state = operators_[k];
  return PhaseIncrement(state.note.log2_hz + (state.note.follows_pitch ? pitch_octaves : 0.0), sample_rate_);
}

void Voice::SetBlockEnds(double pitch_octaves, const LfoModulation& lfo) {
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    increment_end_[k] = IncrementUnder(k, pitch_octaves + lfo.pitch_octaves);
    am_end_[k] = static_cast<std::int32_t>(operators_[k].note.am_reach * lfo.amp_share);
  }
}

// Operator k's loudness in units at sample i of the block, its envelope at level.
std::int32_t Voice::LoudnessAt(std::size_t k, std::int32_t level, std::int64_t i) const {
  const OperatorState& state = operators_[k];
  constexpr auto kBlock = static_cast<std::int64_t>(kBlockSamples);
  const std::int32_t am = state.am_units + static_cast<std::int32_t>((am_end_[k] - state.am_units) * i / kBlock);
  // An EG shift narrows how far the envelope takes the level down from full.
  const std::int32_t envelope = kFullLoudness - ((kFullLoudness - level) >> state.note.eg_shift);
  return envelope + state.note.fixed_units - am;
}

// What operator k's phase moves by at sample i beyond the block's first increment.
std::uint32_t Voice::RampedIncrement(std::size_t k, std::int64_t i) const {
  constexpr auto kBlock = static_cast<std::int64_t>(kBlockSamples);
  const auto change = static_cast<std::int32_t>(increment_end_[k] - operators_[k].increment);
  return static_cast<std::uint32_t>(change * i / kBlock);
}

// Every operator one sample on, from the highest number down, so that a modulator's
// output of this sample reaches its carrier in the same sample. The phase increment
// and the AM move in a straight line across the block, so modulation leaves no steps.
// Used where feedback runs from one operator into another, which ties every operator
// of the loop to the others' previous sample.
std::int32_t Voice::NextSample(std::int64_t i) {
  const Algorithm& algorithm = patch_.algorithm;
  const int feedback_from = algorithm.feedback_from - 1;
  const int feedback_into = algorithm.feedback_into - 1;
  std::array<std::int32_t, kMaxOperators> outputs{};
  for (int k = static_cast<int>(OperatorCount()) - 1; k >= 0; --k) {
    OperatorState& state = operators_[k];
    std::uint32_t phase = state.phase;
    for (unsigned mask = algorithm.modulators[k]; mask != 0; mask &= mask - 1) {
      phase += static_cast<std::uint32_t>(outputs[std::countr_zero(mask)]) << kModulationShift;
    }
    if (k == feedback_into) {
      phase += FeedbackPhase(feedback_history_[0], feedback_history_[1], patch_.feedback);
    }
    const std::int32_t gain = GainOfLoudness(LoudnessAt(k, state.envelope.Next(), i));
    outputs[k] = static_cast<std::int32_t>((static_cast<std::int64_t>(WaveSample(state.note.waveform, phase)) * gain) >>
                                           kAmplitudeBits);
    state.phase += state.increment + RampedIncrement(k, i);
  }
  feedback_history_[1] = feedback_history_[0];
  feedback_history_[0] = outputs[feedback_from];
  std::int32_t heard = 0;
  for (unsigned mask = algorithm.carriers; mask != 0; mask &= mask - 1) {
    heard += outputs[std::countr_zero(mask)];
  }
  return heard;
}

// Operator k's gain for each sample of the block; one value when nothing moves it.
void Voice::FillGains(std::size_t k, std::span<std::int32_t> gains) {
  OperatorState& state = operators_[k];
  std::array<std::int32_t, kBlockSamples> levels;
  const bool steady_envelope = state.envelope.Fill(std::span(levels).first(gains.size()));
  if (steady_envelope && am_end_[k] == state.am_units) {
    std::fill(gains.begin(), gains.end(), GainOfLoudness(LoudnessAt(k, levels[0], 0)));
    return;
  }
  for (std::size_t i = 0; i < gains.size(); ++i) {
    gains[i] = GainOfLoudness(LoudnessAt(k, levels[i], static_cast<std::int64_t>(i)));
  }
}

namespace {

// One operator through a block: its wave at its phase plus modulation (and its own
// feedback), times its gains. Sine: the six-operator instruments' only wave, looked
// up without the choice of eight.
template <bool kSine, bool kFeedback>
void RenderOperator(std::uint32_t& phase, std::uint32_t increment, std::int32_t change, Waveform wave,
                    int feedback, std::int32_t (&history)[2], const std::uint32_t* modulation,
                    const std::int32_t* gains, std::int32_t* out, std::size_t samples) {
  constexpr auto kBlock = static_cast<std::int64_t>(kBlockSamples);
  std::uint32_t now = phase;
  std::int32_t last = history[0];
  std::int32_t before = history[1];
  for (std::size_t i = 0; i < samples; ++i) {
    std::uint32_t at = now + modulation[i];
    if constexpr (kFeedback) at += FeedbackPhase(last, before, feedback);
    const std::int32_t value = kSine ? Sine(at) : WaveSample(wave, at);
    out[i] = static_cast<std::int32_t>((static_cast<std::int64_t>(value) * gains[i]) >> kAmplitudeBits);
    if constexpr (kFeedback) {
      before = last;
      last = out[i];
    }
    now += increment + static_cast<std::uint32_t>(change * static_cast<std::int64_t>(i) / kBlock);
  }
  phase = now;
  if constexpr (kFeedback) {
    history[0] = last;
    history[1] = before;
  }
}

}  // namespace

// Operator by operator, from the highest number down, each through the whole block:
// the same samples as NextSample gives, where feedback stays within one operator.
void Voice::RenderByOperator(std::span<std::int64_t> mix) {
  const Algorithm& algorithm = patch_.algorithm;
  const std::size_t samples = mix.size();
  const int feedback_operator = algorithm.feedback_into - 1;
  std::array<std::array<std::int32_t, kBlockSamples>, kMaxOperators> outputs;
  for (int k = static_cast<int>(OperatorCount()) - 1; k >= 0; --k) {
    const auto index = static_cast<std::size_t>(k);
    std::array<std::uint32_t, kBlockSamples> modulation{};
    for (unsigned mask = algorithm.modulators[index]; mask != 0; mask &= mask - 1) {
      const std::array<std::int32_t, kBlockSamples>& from = outputs[static_cast<std::size_t>(std::countr_zero(mask))];
      for (std::size_t i = 0; i < samples; ++i) modulation[i] += static_cast<std::uint32_t>(from[i]) << kModulationShift;
    }
    std::array<std::int32_t, kBlockSamples> gains;
    FillGains(index, std::span(gains).first(samples));
    OperatorState& state = operators_[index];
    const auto change = static_cast<std::int32_t>(increment_end_[index] - state.increment);
    const bool sine = state.note.waveform == Waveform::kW1;
    const bool fed_back = k == feedback_operator && patch_.feedback != 0;
    auto* render = sine ? (fed_back ? &RenderOperator<true, true> : &RenderOperator<true, false>)
                        : (fed_back ? &RenderOperator<false, true> : &RenderOperator<false, false>);
    render(state.phase, state.increment, change, state.note.waveform, patch_.feedback, feedback_history_,
           modulation.data(), gains.data(), outputs[index].data(), samples);
  }
  // The fed-back operator's last two outputs, as NextSample keeps them.
  const std::array<std::int32_t, kBlockSamples>& fed = outputs[static_cast<std::size_t>(algorithm.feedback_from - 1)];
  if (samples >= 2) {
    feedback_history_[0] = fed[samples - 1];
    feedback_history_[1] = fed[samples - 2];
  }
  for (unsigned mask = algorithm.carriers; mask != 0; mask &= mask - 1) {
    const std::array<std::int32_t, kBlockSamples>& heard = outputs[static_cast<std::size_t>(std::countr_zero(mask))];
    for (std::size_t i = 0; i < samples; ++i) mix[i] += heard[i];
  }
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
  const Algorithm& algorithm = patch_.algorithm;
  if (patch_.feedback != 0 && algorithm.feedback_from != algorithm.feedback_into) {
    std::int64_t i = 0;
    for (std::int64_t& out : mix) out += NextSample(i++);
  } else {
    RenderByOperator(mix);
  }
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    operators_[k].increment = increment_end_[k];
    operators_[k].am_units = am_end_[k];
  }
  if (released_ && CarriersFinished()) sounding_ = false;
}

}  // namespace opalwing::synthesis
