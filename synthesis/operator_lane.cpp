#include "synthesis/operator_lane.h"

#include <array>
#include <bit>

#include "synthesis/block.h"

namespace opalwing::synthesis {
namespace {

constexpr auto kBlock = static_cast<std::int64_t>(kBlockSamples);
constexpr int kBlockBits = std::countr_zero(kBlockSamples);
static_assert(std::int64_t{1} << kBlockBits == kBlock);

// Sample i of a lane whose phase, modulation and feedback make at; then one sample on.
template <bool kSine>
std::int32_t LaneSample(OperatorLane& lane, std::uint32_t at, Waveform wave, std::size_t i) {
  const std::int32_t value = kSine ? Sine(at) : WaveSample(wave, at);
  const auto out = static_cast<std::int32_t>((static_cast<std::int64_t>(value) * lane.gains[i]) >> kAmplitudeBits);
  lane.out[i] = out;
  // change * i / kBlock (toward 0), with change * i summed up sample by sample in ramp,
  // which starts at kBlock - 1 when change is below 0 so that a shift rounds toward 0.
  lane.phase += lane.increment + static_cast<std::uint32_t>(lane.ramp >> kBlockBits);
  lane.ramp += lane.change;
  return out;
}

template <ModulationIndex kIndex>
std::uint32_t ModulationAt(const OperatorLane& lane, std::size_t i) {
  return lane.modulation[i] << kIndex.modulator_shift;
}

// One operator through a block. Sine: the six-operator instruments' only wave, looked
// up without the choice of eight. The family's index is a constant of the loop.
template <ModulationIndex kIndex, bool kSine, bool kModulated, bool kFeedback>
void RenderLaneOf(OperatorLane& into, Waveform wave, int feedback, std::int32_t (&history)[2], std::size_t samples) {
  // A copy of its own, which no store to its outputs can reach: its phase stays in a
  // register.
  OperatorLane lane = into;
  std::int32_t last = history[0];
  std::int32_t before = history[1];
  for (std::size_t i = 0; i < samples; ++i) {
    std::uint32_t at = lane.phase;
    if constexpr (kModulated) at += ModulationAt<kIndex>(lane, i);
    if constexpr (kFeedback) at += FeedbackPhase(last, before, feedback, kIndex.feedback_shift);
    const std::int32_t out = LaneSample<kSine>(lane, at, wave, i);
    if constexpr (kFeedback) {
      before = last;
      last = out;
    }
  }
  if constexpr (kFeedback) {
    history[0] = last;
    history[1] = before;
  }
  into = lane;
}

template <ModulationIndex kIndex, std::size_t kOthers>
void RenderFedBackBesideOthers(OperatorLane& fed_into, std::span<OperatorLane> others_into, int feedback,
                               std::int32_t (&history)[2], std::size_t samples) {
  OperatorLane fed = fed_into;   // copies, as in RenderLaneOf
  std::array<OperatorLane, kOthers> others;
  for (std::size_t j = 0; j < kOthers; ++j) others[j] = others_into[j];
  std::int32_t last = history[0];
  std::int32_t before = history[1];
  for (std::size_t i = 0; i < samples; ++i) {
    const std::uint32_t at =
        fed.phase + ModulationAt<kIndex>(fed, i) + FeedbackPhase(last, before, feedback, kIndex.feedback_shift);
    for (OperatorLane& other : others) {
      LaneSample<true>(other, other.phase + ModulationAt<kIndex>(other, i), Waveform::kW1, i);
    }
    before = last;
    last = LaneSample<true>(fed, at, Waveform::kW1, i);
  }
  history[0] = last;
  history[1] = before;
  fed_into = fed;
  for (std::size_t j = 0; j < kOthers; ++j) others_into[j] = others[j];
}

using LaneRender = void (*)(OperatorLane&, Waveform, int, std::int32_t (&)[2], std::size_t);

template <ModulationIndex kIndex>
LaneRender ChooseLaneRender(bool sine, bool modulated, bool fed_back) {
  static constexpr LaneRender kRenders[2][2][2] = {
      {{&RenderLaneOf<kIndex, false, false, false>, &RenderLaneOf<kIndex, false, false, true>},
       {&RenderLaneOf<kIndex, false, true, false>, &RenderLaneOf<kIndex, false, true, true>}},
      {{&RenderLaneOf<kIndex, true, false, false>, &RenderLaneOf<kIndex, true, false, true>},
       {&RenderLaneOf<kIndex, true, true, false>, &RenderLaneOf<kIndex, true, true, true>}}};
  return kRenders[sine][modulated][fed_back];
}

template <ModulationIndex kIndex>
void RenderFedBackBesideOf(OperatorLane& fed, std::span<OperatorLane> others, int feedback, std::int32_t (&history)[2],
                           std::size_t samples) {
  if (others.size() == 1) {
    RenderFedBackBesideOthers<kIndex, 1>(fed, others, feedback, history, samples);
  } else {
    RenderFedBackBesideOthers<kIndex, 2>(fed, others.first(2), feedback, history, samples);
  }
}

constexpr std::array<std::uint32_t, kBlockSamples> kNoModulation{};

}  // namespace

void RenderLane(OperatorLane& lane, Waveform wave, int feedback, std::int32_t (&history)[2], std::size_t samples,
                PatchFamily family) {
  const bool sine = wave == Waveform::kW1;
  const bool modulated = lane.modulation != nullptr;
  const LaneRender render = family == PatchFamily::kFourOperator
                                ? ChooseLaneRender<kFourOperatorModulationIndex>(sine, modulated, feedback != 0)
                                : ChooseLaneRender<kDx7ModulationIndex>(sine, modulated, feedback != 0);
  render(lane, wave, feedback, history, samples);
}

void RenderFedBackBeside(OperatorLane& fed, std::span<OperatorLane> others, int feedback, std::int32_t (&history)[2],
                         std::size_t samples, PatchFamily family) {
  if (fed.modulation == nullptr) fed.modulation = kNoModulation.data();
  for (OperatorLane& other : others) {
    if (other.modulation == nullptr) other.modulation = kNoModulation.data();
  }
  if (family == PatchFamily::kFourOperator) {
    RenderFedBackBesideOf<kFourOperatorModulationIndex>(fed, others, feedback, history, samples);
  } else {
    RenderFedBackBesideOf<kDx7ModulationIndex>(fed, others, feedback, history, samples);
  }
}

}  // namespace opalwing::synthesis
