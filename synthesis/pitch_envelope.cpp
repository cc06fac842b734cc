#include "synthesis/pitch_envelope.h"

#include <algorithm>

namespace opalwing::synthesis {
namespace {

constexpr double kOctavesAtEnds = 4.0;
constexpr double kFullSweepOctaves = 2 * kOctavesAtEnds;

}  // namespace

double PitchLevelOctaves(int level) {
  return (std::clamp(level, 0, 99) - 50) * kOctavesAtEnds / 50.0;
}

double PitchOctavesPerSecond(int rate) {
  return kFullSweepOctaves / FullFallSeconds(RateSteps(rate));
}

void PitchEnvelope::Start(const EnvelopeSettings& settings) {
  settings_ = settings;
  if (!started_) octaves_ = PitchLevelOctaves(settings.levels[3]);
  started_ = true;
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
