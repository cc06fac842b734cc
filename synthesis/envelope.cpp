#include "synthesis/envelope.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/level_scale.h"

namespace opalwing::synthesis {
namespace {

// A rise moves by speed * (kRiseCeiling - level) / 256 a sample: 17 doublings above
// silence, so it is 17 times faster at the bottom than near full scale.
constexpr std::int64_t kRiseCeilingUnits = 17 * kUnitsPerDoubling;

double FallUnitsPerSecond(double rate_steps) {
  return kFallUnitsPerSecondAtTop * Exp2((std::min(rate_steps, kRateScaleTop) - kRateScaleTop) / 4.0);
}

std::int32_t TargetOf(int level) { return ScaleLevel(level) * kUnitsPerStep << 16; }

}  // namespace

double RateSteps(int rate) { return std::clamp(rate, 0, 99) * kRateScaleTop / 99.0; }

double FullFallSeconds(double rate_steps) {
  return kFullLoudness / FallUnitsPerSecond(rate_steps);
}

void Envelope::Start(const EnvelopeSettings& settings, double rate_bonus, double sample_rate) {
  settings_ = settings;
  rate_bonus_ = rate_bonus;
  sample_rate_ = sample_rate;
  if (stage_ == kDone) level_ = TargetOf(settings.levels[3]);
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
  target_ = TargetOf(settings_.levels[index]);
  rising_ = target_ > level_;
  const double per_sample =
      FallUnitsPerSecond(RateSteps(settings_.rates[index]) + rate_bonus_) / sample_rate_;
  speed_ = std::max<std::int64_t>(1, RoundToInteger(per_sample * 65536.0));
  if (target_ == level_) Enter(stage_after_);
}

void Envelope::Advance() {
  if (rising_) {
    const std::int64_t room = kRiseCeilingUnits - (level_ >> 16);
    level_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(target_, level_ + std::max<std::int64_t>(1, speed_ * room / 256)));
  } else {
    level_ = static_cast<std::int32_t>(std::max<std::int64_t>(target_, level_ - speed_));
  }
  if (level_ == target_) Enter(stage_after_);
}

}  // namespace opalwing::synthesis
