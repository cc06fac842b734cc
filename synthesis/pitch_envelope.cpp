#include "synthesis/pitch_envelope.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"

namespace opalwing::synthesis {
namespace {

// Octaves a level on the straight part, 17 to 85 (37.5 cents, measured), and its
// reach at the ends, in those steps (the measured -4800 and +4762 cents); the widening
// between is ours: doubling every five levels.
constexpr double kOctavesAStep = 1.0 / 32;
constexpr int kStraightFrom = 17;
constexpr int kStraightTo = 85;
constexpr double kStepsBelowAtZero = 128;     // -4 octaves
constexpr double kStepsAboveAtTop = 127;      // +127/32 octaves
constexpr double kLevelsADoubling = 5;

// Steps beyond the straight line for levels beyond its end: 0 at its end, all the
// remaining steps at the last level.
double Widening(int beyond, int levels, double extra_steps) {
  return extra_steps * (Exp2(beyond / kLevelsADoubling) - 1) / (Exp2(levels / kLevelsADoubling) - 1);
}

// Octaves a second at rate 99: the measured 450 cents in 24 ms; rates a halving of that
// speed and the rate below which it falls in proportion toward 0 (fitted to the
// measured rates 70 and 90).
constexpr double kOctavesASecondAt99 = 450.0 / 1200 / 0.024;
constexpr double kRatesAHalving = 19;
constexpr int kProportionalBelow = 20;

}  // namespace

double PitchLevelOctaves(int level) {
  level = std::clamp(level, 0, 99);
  double steps = level - 50;
  if (level > kStraightTo) {
    const int levels = 99 - kStraightTo;
    steps += Widening(level - kStraightTo, levels, kStepsAboveAtTop - (99 - 50));
  } else if (level < kStraightFrom) {
    const int levels = kStraightFrom;
    steps -= Widening(kStraightFrom - level, levels, kStepsBelowAtZero - 50);
  }
  return steps * kOctavesAStep;
}

double PitchOctavesPerSecond(int rate) {
  rate = std::clamp(rate, 0, 99);
  const double speed = kOctavesASecondAt99 * Exp2((std::max(rate, kProportionalBelow) - 99) / kRatesAHalving);
  return rate >= kProportionalBelow ? speed : speed * (rate + 1) / (kProportionalBelow + 1);
}

void PitchEnvelope::Start(const EnvelopeSettings& settings) {
  settings_ = settings;
  octaves_ = PitchLevelOctaves(settings.levels[3]);
  Enter(0);
}

void PitchEnvelope::Release() { Enter(3); }

void PitchEnvelope::Enter(int stage) {
  stage_ = stage;
  if (stage > 3) return;
  target_ = PitchLevelOctaves(settings_.levels[stage]);
  speed_ = PitchOctavesPerSecond(settings_.rates[stage]);
}

void PitchEnvelope::Advance(double seconds) {
  if (stage_ > 3) return;
  const double step = speed_ * seconds;
  if (octaves_ < target_) {
    octaves_ = std::min(target_, octaves_ + step);
  } else {
    octaves_ = std::max(target_, octaves_ - step);
  }
  if (octaves_ == target_) Enter(stage_ == 2 || stage_ == 3 ? 4 : stage_ + 1);
}

}  // namespace opalwing::synthesis
