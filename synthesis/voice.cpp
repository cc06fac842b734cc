#include "synthesis/voice.h"

#include <algorithm>
#include <bit>

#include "synthesis/operator_plan.h"
#include "synthesis/frequency.h"
#include "synthesis/level_scale.h"
#include "synthesis/modulation_index.h"
#include "synthesis/operator_lane.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {

void Voice::Start(const Patch& patch, int note, int velocity, double sample_rate, std::size_t lfo_slot) {
  patch_ = patch;
  note_ = note;
  sample_rate_ = sample_rate;
  lfo_slot_ = lfo_slot;
  sounding_ = true;
  released_ = false;
  fresh_ = true;
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    OperatorState& state = operators_[k];
    state.note = PlanOperatorNote(patch, k, note, velocity);
    state.increment_log2_hz = std::numeric_limits<double>::quiet_NaN();
    state.envelope.Start(state.note.envelope, sample_rate);
    if (patch.key_sync) state.phase = 0;
  }
  if (patch.key_sync) feedback_history_[0] = feedback_history_[1] = 0;
  pitch_envelope_.Start(patch.pitch_envelope);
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

void Voice::SetBlockEnds(double pitch_octaves, const LfoPoints& points) {
  const LfoModulation& lfo = points.back();
  // The increments whose pitch moved, worked out together (Exp2Each).
  std::array<double, kMaxOperators> moved{};
  std::array<std::size_t, kMaxOperators> which{};
  std::size_t count = 0;
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    OperatorState& state = operators_[k];
    // The pitch envelope and the LFO move ratio operators only; a fixed frequency stays.
    const double log2_hz =
        state.note.log2_hz + (state.note.follows_pitch ? pitch_octaves + lfo.pitch_octaves : 0.0);
    if (log2_hz != state.increment_log2_hz) {
      state.increment_log2_hz = log2_hz;
      moved[count] = log2_hz;
      which[count++] = k;
    }
    am_points_[k][0] = state.am_units;
    for (std::size_t j = 1; j < points.size(); ++j) {
      am_points_[k][j] = static_cast<std::int32_t>(state.note.am_reach * points[j].amp_share) + bias_units_[k];
    }
  }
  Exp2Each<kMaxOperators>(std::span(moved).first(count));
  for (std::size_t j = 0; j < count; ++j) {
    operators_[which[j]].increment_there = PhaseIncrementOfHz(moved[j], sample_rate_);
  }
  for (std::size_t k = 0; k < OperatorCount(); ++k) increment_end_[k] = operators_[k].increment_there;
}

// Operator k's loudness in units at sample i of the block, its envelope at level.
std::int32_t Voice::LoudnessAt(std::size_t k, std::int32_t level, std::int64_t i) const {
  const OperatorState& state = operators_[k];
  constexpr auto kStep = static_cast<std::int64_t>(kAmplitudeStepSamples);
  const auto step = static_cast<std::size_t>(i / kStep);
  const std::int32_t from = am_points_[k][step];
  const std::int32_t am = from + static_cast<std::int32_t>((am_points_[k][step + 1] - from) * (i % kStep) / kStep);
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
// moves in a straight line across the block and the AM across each amplitude step, so
// modulation leaves no steps.
// Used where feedback runs from one operator into another, which ties every operator
// of the loop to the others' previous sample.
template <ModulationIndex kIndex>
std::int32_t Voice::NextSample(std::int64_t i) {
  const Algorithm& algorithm = patch_.algorithm;
  const int feedback_from = algorithm.feedback_from - 1;
  const int feedback_into = algorithm.feedback_into - 1;
  std::array<std::int32_t, kMaxOperators> outputs{};
  for (int k = static_cast<int>(OperatorCount()) - 1; k >= 0; --k) {
    OperatorState& state = operators_[k];
    std::uint32_t phase = state.phase;
    for (unsigned mask = algorithm.modulators[k]; mask != 0; mask &= mask - 1) {
      phase += static_cast<std::uint32_t>(outputs[std::countr_zero(mask)]) << kIndex.modulator_shift;
    }
    if (k == feedback_into) {
      phase += FeedbackPhase(feedback_history_[0], feedback_history_[1], patch_.feedback, kIndex.feedback_shift);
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
// Under a steady envelope the loudness at sample i of an amplitude step is start less
// am_change * i / its length (rounded toward 0, as LoudnessAt has it): a few values a
// step, each filled at once.
void Voice::FillSteppedGains(std::int32_t start, std::int32_t am_change, std::span<std::int32_t> gains) {
  // Small figures (AM units, at most 4096, times a step's 16 samples): int arithmetic.
  const int size = am_change < 0 ? -am_change : am_change;
  const std::int32_t direction = am_change < 0 ? 1 : -1;
  const int length = static_cast<int>(gains.size());
  int i = 0;
  while (i < length) {
    const int steps = size * i / length;
    // The first sample of the next value: size * next / length reaches steps + 1.
    const int next = size == 0 ? length : std::min(length, (length * (steps + 1) + size - 1) / size);
    std::fill(gains.begin() + i, gains.begin() + next, GainOfLoudness(start + direction * steps));
    i = next;
  }
}

void Voice::FillGains(std::size_t k, std::span<std::int32_t> gains) {
  std::array<std::int32_t, kBlockSamples> levels;
  const bool steady_envelope = operators_[k].envelope.Fill(std::span(levels).first(gains.size()));
  for (std::size_t step = 0; step < kAmplitudeSteps; ++step) {
    const std::size_t from = step * kAmplitudeStepSamples;
    if (from >= gains.size()) break;
    const std::size_t samples = std::min(kAmplitudeStepSamples, gains.size() - from);
    FillStepGains(k, std::span(levels).subspan(from, samples), steady_envelope, step, gains.subspan(from, samples));
  }
}

// Operator k's gains through one amplitude step, its envelope at levels.
void Voice::FillStepGains(std::size_t k, std::span<const std::int32_t> levels, bool steady_envelope, std::size_t step,
                          std::span<std::int32_t> gains) const {
  const OperatorState& state = operators_[k];
  const std::int32_t am_from = am_points_[k][step];
  const std::int32_t am_change = am_points_[k][step + 1] - am_from;
  const auto first = static_cast<std::int64_t>(step * kAmplitudeStepSamples);
  if (steady_envelope) {
    FillSteppedGains(LoudnessAt(k, levels[0], first), am_change, gains);
    return;
  }
  // The loudness moves by a few units a step: work a gain out only when it moves. The
  // AM's ramp as LoudnessAt has it, summed up (at most 4096 units times 16: no overflow).
  const std::int32_t base = state.note.fixed_units - am_from;
  const int shift = state.note.eg_shift;
  std::int32_t am_ramp = 0;
  std::int32_t loudness = LoudnessAt(k, levels[0], first);
  std::int32_t gain = GainOfLoudness(loudness);
  for (std::size_t i = 0; i < gains.size(); ++i) {
    const std::int32_t envelope = kFullLoudness - ((kFullLoudness - levels[i]) >> shift);
    const std::int32_t now = envelope + base - am_ramp / static_cast<std::int32_t>(kAmplitudeStepSamples);
    am_ramp += am_change;
    if (now != loudness) {
      loudness = now;
      gain = GainOfLoudness(now);
    }
    gains[i] = gain;
  }
}

// Operator k's lane for this block, its modulators' outputs summed into sum when it
// has more than one.
OperatorLane Voice::LaneOf(std::size_t k, const Outputs& outputs, std::span<std::uint32_t> sum, std::span<std::int32_t> gains) {
  OperatorState& state = operators_[k];
  OperatorLane lane;
  lane.phase = state.phase;
  lane.increment = state.increment;
  lane.change = static_cast<std::int32_t>(increment_end_[k] - state.increment);
  lane.ramp = lane.change < 0 ? kBlockSamples - 1 : 0;
  const unsigned mask = patch_.algorithm.modulators[k];
  if (std::has_single_bit(mask)) {
    lane.modulation = reinterpret_cast<const std::uint32_t*>(outputs[static_cast<std::size_t>(std::countr_zero(mask))].data());
  } else if (mask != 0) {
    std::fill(sum.begin(), sum.end(), 0u);
    for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
      const auto& from = outputs[static_cast<std::size_t>(std::countr_zero(rest))];
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += static_cast<std::uint32_t>(from[i]);
    }
    lane.modulation = sum.data();
  }
  FillGains(k, gains);
  lane.gains = gains.data();
  return lane;
}

// Up to kMostBeside operators to render beside the fed-back one fed (see
// RenderFedBackBeside), as a mask: each with its modulators all computed already
// (higher than fed), not modulated by fed, on a sine as fed is.
unsigned Voice::RenderedBeside(int fed) const {
  const Algorithm& algorithm = patch_.algorithm;
  const auto sine = [this](int k) { return operators_[static_cast<std::size_t>(k)].note.waveform == Waveform::kW1; };
  if (!sine(fed)) return 0;
  const unsigned computed = ~((2u << fed) - 1);   // the operators above fed
  unsigned beside = 0;
  int chosen = 0;
  for (int k = fed - 1; k >= 0 && chosen < kMostBeside; --k) {
    const unsigned mask = algorithm.modulators[static_cast<std::size_t>(k)];
    if ((mask & ~computed) == 0 && sine(k)) {
      beside |= 1u << k;
      ++chosen;
    }
  }
  return beside;
}

// The fed-back operator fed, its lane made, with the operators beside it (a mask).
void Voice::RenderBeside(std::size_t fed, OperatorLane& lane, unsigned beside, Outputs& outputs, Sums& sums,
                         Gains& gains, std::size_t samples) {
  std::array<OperatorLane, kMostBeside> others;
  std::size_t count = 0;
  for (unsigned rest = beside; rest != 0; rest &= rest - 1, ++count) {
    const auto other = static_cast<std::size_t>(std::countr_zero(rest));
    others[count] = LaneOf(other, outputs, std::span(sums[count + 1]).first(samples),
                           std::span(gains[count + 1]).first(samples));
    others[count].out = outputs[other].data();
  }
  RenderFedBackBeside(lane, std::span(others).first(count), patch_.feedback, feedback_history_, samples,
                      patch_.family);
  operators_[fed].phase = lane.phase;
  count = 0;
  for (unsigned rest = beside; rest != 0; rest &= rest - 1, ++count) {
    operators_[static_cast<std::size_t>(std::countr_zero(rest))].phase = others[count].phase;
  }
}

// Operator by operator, from the highest number down, each through the whole block:
// the same samples as NextSample gives, where feedback stays within one operator.
void Voice::RenderByOperator(std::span<std::int64_t> mix) {
  const Algorithm& algorithm = patch_.algorithm;
  const std::size_t samples = mix.size();
  const int fed = patch_.feedback != 0 ? algorithm.feedback_into - 1 : -1;
  const unsigned beside = fed >= 0 ? RenderedBeside(fed) : 0;
  Outputs outputs;
  Sums sums;
  Gains gains;
  for (int k = static_cast<int>(OperatorCount()) - 1; k >= 0; --k) {
    if (beside & (1u << k)) continue;   // rendered with the fed-back operator
    const auto index = static_cast<std::size_t>(k);
    OperatorLane lane = LaneOf(index, outputs, std::span(sums[0]).first(samples), std::span(gains[0]).first(samples));
    lane.out = outputs[index].data();
    if (k == fed && beside != 0) {
      RenderBeside(index, lane, beside, outputs, sums, gains, samples);
      continue;
    }
    OperatorState& state = operators_[index];
    RenderLane(lane, state.note.waveform, k == fed ? static_cast<int>(patch_.feedback) : 0, feedback_history_, samples,
               patch_.family);
    state.phase = lane.phase;
  }
  // The fed-back operator's last two outputs, as NextSample keeps them.
  const auto& fed_outputs = outputs[static_cast<std::size_t>(algorithm.feedback_from - 1)];
  if (samples >= 2) {
    feedback_history_[0] = fed_outputs[samples - 1];
    feedback_history_[1] = fed_outputs[samples - 2];
  }
  for (unsigned mask = algorithm.carriers; mask != 0; mask &= mask - 1) {
    const auto& heard = outputs[static_cast<std::size_t>(std::countr_zero(mask))];
    for (std::size_t i = 0; i < samples; ++i) mix[i] += heard[i];
  }
}

void Voice::SetBiasUnits(const ControllerState& controllers) {
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    // A DX7 voice assigns the breath to no EG bias.
    bias_units_[k] = patch_.family == PatchFamily::kFourOperator
                         ? BreathBiasUnits(patch_.controllers, controllers,
                                           patch_.four_operator.operators[k].eg_bias_sensitivity)
                         : 0;
  }
}

void Voice::Render(std::span<std::int64_t> mix, const LfoPoints& lfo, const ControllerState& controllers) {
  if (!sounding_) return;
  SetBiasUnits(controllers);
  const double held_octaves = ControllerPitchOctaves(patch_.controllers, controllers);
  if (fresh_) {
    // A note begins at its block's start values.
    LfoPoints at_start;
    at_start.fill(lfo.front());
    SetBlockEnds(pitch_envelope_.Octaves() + held_octaves, at_start);
    for (std::size_t k = 0; k < OperatorCount(); ++k) {
      operators_[k].increment = increment_end_[k];
      operators_[k].am_units = am_points_[k].back();
    }
    fresh_ = false;
  }
  pitch_envelope_.Advance(static_cast<double>(mix.size()) / sample_rate_);
  SetBlockEnds(pitch_envelope_.Octaves() + held_octaves, lfo);
  const Algorithm& algorithm = patch_.algorithm;
  if (patch_.feedback != 0 && algorithm.feedback_from != algorithm.feedback_into) {
    // The family's modulation index as a constant of the loop: a shift by a variable
    // costs the sample loop a register.
    std::int64_t i = 0;
    if (patch_.family == PatchFamily::kFourOperator) {
      for (std::int64_t& out : mix) out += NextSample<kFourOperatorModulationIndex>(i++);
    } else {
      for (std::int64_t& out : mix) out += NextSample<kDx7ModulationIndex>(i++);
    }
  } else {
    RenderByOperator(mix);
  }
  for (std::size_t k = 0; k < OperatorCount(); ++k) {
    operators_[k].increment = increment_end_[k];
    operators_[k].am_units = am_points_[k].back();
  }
  if (released_ && CarriersFinished()) sounding_ = false;
}

}  // namespace opalwing::synthesis
