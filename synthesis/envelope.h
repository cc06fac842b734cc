// An operator's envelope: four rates and four levels. Key on runs from level 4 through
// levels 1, 2 and 3 and holds at 3; key off runs to level 4. The level moves in the
// log scale of level_scale.h: a fall is a constant number of dB a second (an
// exponential decay of the amplitude); a rise approaches a point above full scale,
// quicker the further it has to go, which is close to a straight line in amplitude.
//
// Level: units of level_scale.h in Q32 (kFullLoudness << 32 at level 99), so that the
// slowest rate still moves by a step that rounds to well under a part in 10^5 at
// 192 kHz: the timing does not depend on the sample rate.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "synthesis/bounded.h"

namespace opalwing::synthesis {

// The instrument's rate 0-99 on its envelope chip's 0-63 scale (rate * 41 / 64).
int ChipRate(int rate);

// dB a second that a fall moves at on the chip's 0-63 scale (fractions come from rate
// scaling; above 63 counts as 63). The instrument's law: the speed doubles every four
// steps, the steps between going 4/4, 5/4, 6/4 and 7/4 of the octave's first speed;
// at step 0 a fall moves 0.25 dB a second. Measured 40 dB falls (L1 99 to L2 0)
// beside what this gives:
//   rate   20     30     40     50      60      70      80       90       99
//   meas.  20 s   5.8 s  2.0 s  0.64 s  0.21 s  0.08 s  0.023 s  0.008 s  0.0027 s
//   here   20 s   5.7 s  2.0 s  0.63 s  0.21 s  0.078 s 0.022 s  0.0078 s 0.0028 s
double FallDecibelsPerSecond(double chip_rate);

struct EnvelopeSettings {
  std::array<Bounded<0, 99>, 4> rates{};
  std::array<Bounded<0, 99>, 4> levels{};
};

// How a rise moves: it approaches a ceiling, by speed * (ceiling - level) /
// units_a_step a sample, where speed is what a fall at the same rate moves a sample;
// a level below start_units jumps there first.
struct RiseLaw {
  std::int32_t start_units = 0;
  std::int32_t ceiling_units = 0;
  std::int32_t units_a_step = 1;
};

// What one note's envelope does, worked out from its patch when the note starts.
// Stages 0-2 run from key on and hold at stage 2's level; stage 3 is the release.
struct EnvelopePlan {
  std::array<std::int32_t, 4> levels{};            // units of level_scale.h
  std::array<double, 4> fall_decibels_per_second{}; // 0: the stage never moves
  RiseLaw rise;
};

// The six-operator instrument's envelope for a note: chip_rate_bonus is the rate
// scaling steps for the note (0-63 scale), added to every rate.
EnvelopePlan Dx7EnvelopePlan(const EnvelopeSettings& settings, double chip_rate_bonus);

class Envelope {
 public:
  void Start(const EnvelopePlan& plan, double sample_rate);
  void Start(const EnvelopeSettings& settings, double chip_rate_bonus, double sample_rate) {
    Start(Dx7EnvelopePlan(settings, chip_rate_bonus), sample_rate);
  }
  void Release();
  // The level of this sample in units (not Q32), then one sample on.
  std::int32_t Next() {
    const auto now = static_cast<std::int32_t>(level_ >> 32);
    if (stage_ < kHeld) Advance();
    return now;
  }
  // The levels of the next levels.size() samples, as Next would give them; true when
  // they are all one value.
  bool Fill(std::span<std::int32_t> levels);
  // True once released and at level 4.
  bool Finished() const { return stage_ == kDone; }
  std::int32_t LevelUnits() const { return static_cast<std::int32_t>(level_ >> 32); }
  // The stage now, for a drawing of the envelope: 0-2 from key on, 3 the release, 4 held
  // at stage 2's level, 5 done.
  int StageNow() const { return stage_; }

 private:
  enum Stage : std::uint8_t { kToLevel1, kToLevel2, kToLevel3, kReleasing, kHeld, kDone };
  void Enter(int stage);
  void Advance();

  EnvelopePlan plan_{};
  double sample_rate_ = 48000;
  std::int64_t level_ = 0;    // Q32 units
  std::int64_t target_ = 0;   // Q32 units
  std::int64_t speed_ = 0;    // Q32 units a sample (a fall), or the rise's factor
  bool rising_ = false;
  int stage_ = kDone;
  int stage_after_ = kHeld;
};

}  // namespace opalwing::synthesis
