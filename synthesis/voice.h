// One sounding note of a patch: its operators' phases and envelopes, its pitch
// envelope, and the order in which the algorithm computes its operators.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "synthesis/block.h"
#include "synthesis/envelope.h"
#include "synthesis/lfo.h"
#include "synthesis/modulation_index.h"
#include "synthesis/operator_note.h"
#include "synthesis/patch.h"
#include "synthesis/pitch_envelope.h"

namespace opalwing::synthesis {

class Voice {
 public:
  // lfo_slot: which of the synthesizer's LFOs this note follows.
  void Start(const Patch& patch, int note, int velocity, double sample_rate, std::size_t lfo_slot);
  void Release();
  // Adds the note's carriers (Q24 each) to mix, one entry a sample. The LFO's
  // modulation is ramped from start (the first sample) to end (after the last).
  void Render(std::span<std::int64_t> mix, const LfoModulation& start, const LfoModulation& end);

  bool Sounding() const { return sounding_; }
  bool Released() const { return released_; }
  int Note() const { return note_; }
  std::size_t LfoSlot() const { return lfo_slot_; }

 private:
  struct OperatorState {
    Envelope envelope;
    std::uint32_t phase = 0;
    std::uint32_t increment = 0;    // at the start of the coming block
    std::int32_t am_units = 0;      // likewise
    std::int32_t fixed_units = 0;   // output level, keyboard and velocity scaling, in units
    double log2_hz = 0;
    std::int32_t am_reach = 0;      // what the amplitude sensitivity allows at full depth
    bool follows_pitch = true;
    Waveform waveform = Waveform::kW1;
    int eg_shift = 0;
  };
  OperatorNote PlanOperator(std::size_t k, int note, int velocity) const;
  std::size_t OperatorCount() const { return static_cast<std::size_t>(static_cast<int>(patch_.operator_count)); }
  // The phase increment and AM units of operator k under pitch and amplitude modulation.
  std::uint32_t IncrementUnder(std::size_t k, double pitch_octaves) const;
  void SetBlockEnds(double pitch_octaves, const LfoModulation& lfo);
  template <int kModulatorShift>
  std::int32_t NextSample(std::int64_t sample_in_block);
  bool CarriersFinished() const;

  Patch patch_{};
  std::array<OperatorState, kMaxOperators> operators_{};
  std::array<std::uint32_t, kMaxOperators> increment_end_{};
  std::array<std::int32_t, kMaxOperators> am_end_{};
  PitchEnvelope pitch_envelope_;
  double sample_rate_ = 48000;
  ModulationIndex index_ = kDx7ModulationIndex;
  std::int32_t feedback_history_[2] = {0, 0};
  std::size_t lfo_slot_ = 0;
  int note_ = -1;
  bool sounding_ = false;
  bool released_ = false;
  bool fresh_ = false;    // started since the last block: its block start is not set yet
};

}  // namespace opalwing::synthesis
