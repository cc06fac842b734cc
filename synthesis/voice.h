// One sounding note of a patch: its operators' phases and envelopes, its pitch
// envelope, and the order in which the algorithm computes its operators.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "synthesis/block.h"
#include "synthesis/controllers.h"
#include "synthesis/envelope.h"
#include "synthesis/lfo.h"
#include "synthesis/modulation_index.h"
#include "synthesis/operator_lane.h"
#include "synthesis/operator_note.h"
#include "synthesis/patch.h"
#include "synthesis/pitch_envelope.h"

namespace opalwing::synthesis {

class Voice {
 public:
  // lfo_slot: which of the synthesizer's LFOs this note follows.
  void Start(const Patch& patch, int note, int velocity, double sample_rate, std::size_t lfo_slot);
  void Release();
  // The LFO's modulation at a block's start, after each of its amplitude steps and so
  // at its end.
  using LfoPoints = std::array<LfoModulation, kAmplitudeSteps + 1>;
  // Adds the note's carriers (Q24 each) to mix, a whole block, one entry a sample. The
  // LFO's pitch modulation is ramped from the block's start to its end, its amplitude
  // modulation from each point to the next.
  // The controllers bend the ratio operators' pitch (ramped as the LFO's) and the
  // breath holds operators down by their EG bias (ramped as the AM).
  void Render(std::span<std::int64_t> mix, const LfoPoints& lfo, const ControllerState& controllers = {});

  bool Sounding() const { return sounding_; }
  bool Released() const { return released_; }
  int Note() const { return note_; }
  std::size_t LfoSlot() const { return lfo_slot_; }

 private:
  struct OperatorState {
    OperatorNote note;              // what its patch fixed at key on
    Envelope envelope;
    std::uint32_t phase = 0;
    std::uint32_t increment = 0;    // at the start of the coming block
    std::int32_t am_units = 0;      // likewise
    // The last pitch worked out into an increment, and that increment: a fixed
    // frequency, or a note no modulation moves, needs it only once.
    double increment_log2_hz = std::numeric_limits<double>::quiet_NaN();   // none yet
    std::uint32_t increment_there = 0;
  };
  std::size_t OperatorCount() const { return static_cast<std::size_t>(static_cast<int>(patch_.operator_count)); }
  void SetBlockEnds(double pitch_octaves, const LfoPoints& lfo);
  void SetBiasUnits(const ControllerState& controllers);
  std::int32_t LoudnessAt(std::size_t k, std::int32_t level, std::int64_t sample_in_block) const;
  std::uint32_t RampedIncrement(std::size_t k, std::int64_t sample_in_block) const;
  template <ModulationIndex kIndex>
  std::int32_t NextSample(std::int64_t sample_in_block);
  void FillGains(std::size_t k, std::span<std::int32_t> gains);
  void FillStepGains(std::size_t k, std::span<const std::int32_t> levels, bool steady_envelope, std::size_t step,
                     std::span<std::int32_t> gains) const;
  static void FillSteppedGains(std::int32_t start, std::int32_t am_change, std::span<std::int32_t> gains);
  using Outputs = std::array<std::array<std::int32_t, kBlockSamples>, kMaxOperators>;
  OperatorLane LaneOf(std::size_t k, const Outputs& outputs, std::span<std::uint32_t> sum,
                      std::span<std::int32_t> gains);
  static constexpr int kMostBeside = 2;
  unsigned RenderedBeside(int fed) const;
  // Room for the modulation sums and the gains of the lanes rendered together.
  using Sums = std::array<std::array<std::uint32_t, kBlockSamples>, kMostBeside + 1>;
  using Gains = std::array<std::array<std::int32_t, kBlockSamples>, kMostBeside + 1>;
  void RenderBeside(std::size_t fed, OperatorLane& lane, unsigned beside, Outputs& outputs, Sums& sums, Gains& gains,
                    std::size_t samples);
  void RenderByOperator(std::span<std::int64_t> mix);
  bool CarriersFinished() const;

  Patch patch_{};
  std::array<OperatorState, kMaxOperators> operators_{};
  std::array<std::uint32_t, kMaxOperators> increment_end_{};
  std::array<std::int32_t, kMaxOperators> bias_units_{};   // the breath's EG bias, this block
  // Each operator's AM units at its block's start and after each amplitude step.
  std::array<std::array<std::int32_t, kAmplitudeSteps + 1>, kMaxOperators> am_points_{};
  PitchEnvelope pitch_envelope_;
  double sample_rate_ = 48000;
  std::int32_t feedback_history_[2] = {0, 0};
  std::size_t lfo_slot_ = 0;
  int note_ = -1;
  bool sounding_ = false;
  bool released_ = false;
  bool fresh_ = false;    // started since the last block: its block start is not set yet
};

}  // namespace opalwing::synthesis
