// An operator's envelope: four rates and four levels. Key on runs from level 4 through
// levels 1, 2 and 3 and holds at 3; key off runs to level 4. The level moves in the
// log scale of level_scale.h: a fall is a constant number of units a second (an
// exponential decay of the amplitude), a rise goes faster the further it has to go,
// which is close to a straight line in amplitude and quicker than a fall at the same
// rate.
//
// Level: units of level_scale.h in Q16 (kFullLoudness << 16 at level 99).
#pragma once

#include <array>
#include <cstdint>

namespace opalwing::synthesis {

// How fast a rate 0-99 moves, as a level scale speed. The speed doubles every four
// steps of the instrument's 0-63 rate scale, to which 0-99 maps in proportion; rate 99
// falls the full 96 dB in 3 ms. A rise at the same rate takes about a sixth of that.
inline constexpr double kFallUnitsPerSecondAtTop = 4064.0 / 0.003;
inline constexpr double kRateScaleTop = 63.0;

// Seconds for a fall of the whole scale (level 99 to 0) at rate 0-99 plus rate scaling
// steps: the published doubling law that the envelope follows.
double FullFallSeconds(double rate_steps);
// The rate 0-99 on the 0-63 scale.
double RateSteps(int rate);

struct EnvelopeSettings {
  std::array<std::uint8_t, 4> rates{};   // 0-99
  std::array<std::uint8_t, 4> levels{};  // 0-99
};

class Envelope {
 public:
  // rate_bonus: rate scaling steps for the note, added to every rate.
  void Start(const EnvelopeSettings& settings, double rate_bonus, double sample_rate);
  void Release();
  // The level of this sample in units (not Q16), then one sample on.
  std::int32_t Next() {
    const std::int32_t now = level_ >> 16;
    if (stage_ < kHeld) Advance();
    return now;
  }
  // True once released and at level 4.
  bool Finished() const { return stage_ == kDone; }
  std::int32_t LevelUnits() const { return level_ >> 16; }

 private:
  enum Stage : std::uint8_t { kToLevel1, kToLevel2, kToLevel3, kReleasing, kHeld, kDone };
  void Enter(int stage);
  void Advance();

  EnvelopeSettings settings_{};
  double rate_bonus_ = 0;
  double sample_rate_ = 48000;
  std::int32_t level_ = 0;    // Q16 units
  std::int32_t target_ = 0;   // Q16 units
  std::int64_t speed_ = 0;    // Q16 units a sample (a fall), or the rise's factor
  bool rising_ = false;
  int stage_ = kDone;
  int stage_after_ = kHeld;
};

}  // namespace opalwing::synthesis
