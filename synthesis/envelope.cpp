#include "synthesis/envelope.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/level_scale.h"

namespace opalwing::synthesis {
namespace {

// dB a second at chip rate 0: the instrument's measured 40 dB fall at rate 20 (chip
// rate 12, three doublings up) takes 20 s, so 2 dB/s there and a quarter of it at 0.
constexpr double kSlowestFallDecibelsPerSecond = 0.25;
// The top of the chip's 0-63 rate scale; rate scaling cannot push a rate past it.
constexpr double kTopChipRate = 63.0;

// A rise moves by speed * (ceiling - level) / 256 a sample: toward a point 17.75
// doublings above silence (level units), fitted to the instrument's attack, measured
// at rate 50 to stand 3 dB under its level 0.145 s after key on.
constexpr std::int64_t kRiseCeilingUnits = 17 * kUnitsPerDoubling + kUnitsPerDoubling * 3 / 4;
// The instrument's attack jumps at once to 55 dB under full scale when it starts
// lower, as measured: 1716 level units, 9.17 doublings (2348 units) under level 99.
constexpr std::int64_t kRiseStartUnits = 1716;

constexpr std::int64_t kOne = std::int64_t{1} << 32;   // one level unit in Q32

}  // namespace

int ChipRate(int rate) { return std::clamp(rate, 0, 99) * 41 / 64; }

double FallDecibelsPerSecond(double chip_rate) {
  const double rate = std::clamp(chip_rate, 0.0, kTopChipRate);
  const auto octave = static_cast<int>(rate / 4);
  const double within = rate - 4.0 * octave;   // 0 to 4
  return kSlowestFallDecibelsPerSecond * (4.0 + within) / 4.0 * Exp2(octave);
}

EnvelopePlan Dx7EnvelopePlan(const EnvelopeSettings& settings, double chip_rate_bonus) {
  EnvelopePlan plan;
  for (std::size_t i = 0; i < 4; ++i) {
    plan.levels[i] = ScaleLevel(settings.levels[i]) * kUnitsPerStep;
    plan.fall_decibels_per_second[i] = FallDecibelsPerSecond(ChipRate(settings.rates[i]) + chip_rate_bonus);
  }
  plan.rise = RiseLaw{.start_units = kRiseStartUnits, .ceiling_units = kRiseCeilingUnits,
                      .units_a_step = kUnitsPerDoubling};
  return plan;
}

void Envelope::Start(const EnvelopePlan& plan, double sample_rate) {
  plan_ = plan;
  sample_rate_ = sample_rate;
  // A note that takes over a sounding one goes on from where that one stood.
  if (stage_ == kDone) level_ = std::int64_t{plan.levels[3]} * kOne;
  Enter(kToLevel1);
}

void Envelope::Release() {
  if (stage_ != kDone) Enter(kReleasing);
}

void Envelope::Enter(int stage) {
  stage_ = stage;
  if (stage == kHeld || stage == kDone) return;
  const int index = stage == kReleasing ? 3 : stage;
  stage_after_ = stage == kReleasing ? kDone : (stage == kToLevel3 ? kHeld : stage + 1);
  target_ = std::int64_t{plan_.levels[index]} * kOne;
  rising_ = target_ > level_;
  const double units_a_second = plan_.fall_decibels_per_second[index] * kUnitsPerDecibel;
  if (units_a_second <= 0) {
    // A stage that never moves holds where the envelope stands.
    stage_ = stage == kReleasing ? kReleasing : kHeld;
    speed_ = 0;
    return;
  }
  if (rising_) level_ = std::max(level_, std::min(target_, std::int64_t{plan_.rise.start_units} * kOne));
  speed_ = std::max<std::int64_t>(1, RoundToInteger(units_a_second / sample_rate_ * static_cast<double>(kOne)));
  if (target_ == level_) Enter(stage_after_);
}

bool Envelope::Fill(std::span<std::int32_t> levels) {
  if (stage_ >= kHeld || speed_ == 0) {
    std::fill(levels.begin(), levels.end(), LevelUnits());
    return true;
  }
  const auto samples = static_cast<std::int64_t>(levels.size());
  if (!rising_ && level_ - speed_ * samples > target_) {
    // A fall that stays above its target all the way: a straight line.
    for (std::int64_t i = 0; i < samples; ++i) {
      levels[static_cast<std::size_t>(i)] = static_cast<std::int32_t>((level_ - speed_ * i) >> 32);
    }
    level_ -= speed_ * samples;
    return false;
  }
  for (std::int32_t& level : levels) level = Next();
  return false;
}

void Envelope::Advance() {
  if (speed_ == 0) return;
  if (rising_) {
    const std::int64_t room = plan_.rise.ceiling_units - (level_ >> 32);
    level_ = std::min(target_, level_ + std::max<std::int64_t>(1, speed_ * room / plan_.rise.units_a_step));
  } else {
    level_ = std::max(target_, level_ - speed_);
  }
  if (level_ == target_) Enter(stage_after_);
}

}  // namespace opalwing::synthesis
