// One sounding note of a patch: its operators' phases and envelopes, its pitch
// envelope, and the order in which the algorithm computes its operators.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "synthesis/envelope.h"
#include "synthesis/patch.h"
#include "synthesis/pitch_envelope.h"

namespace opalwing::synthesis {

// What the LFO does to every note during one block.
struct BlockModulation {
  double pitch_octaves = 0;   // added to every operator's pitch
  double amp_share = 0;       // 0-1: the share of each operator's amplitude sensitivity
};

class Voice {
 public:
  void Start(const Patch& patch, int note, int velocity, double sample_rate);
  void Release();
  // Adds the note's carriers (Q24 each) to mix, one entry a sample.
  void Render(std::span<std::int32_t> mix, const BlockModulation& modulation);

  bool Sounding() const { return sounding_; }
  bool Released() const { return released_; }
  int Note() const { return note_; }

 private:
  struct OperatorState {
    Envelope envelope;
    std::uint32_t phase = 0;
    std::uint32_t increment = 0;
    std::int32_t fixed_units = 0;   // output level, keyboard and velocity scaling, in units
    double log2_hz = 0;
    std::int32_t am_units = 0;      // what the amplitude sensitivity allows at full depth
  };
  std::int32_t NextSample();
  bool CarriersFinished() const;

  Patch patch_{};
  std::array<OperatorState, kMaxOperators> operators_{};
  std::array<std::int32_t, kMaxOperators> am_now_{};  // this block's AM units
  PitchEnvelope pitch_envelope_;
  double sample_rate_ = 48000;
  std::int32_t feedback_history_[2] = {0, 0};
  int note_ = -1;
  bool sounding_ = false;
  bool released_ = false;
};

}  // namespace opalwing::synthesis
