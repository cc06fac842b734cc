#include "synthesis/lfo.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/frequency.h"
#include "synthesis/sine_table.h"

namespace opalwing::synthesis {
namespace {

constexpr double kSlowestHz = 0.0625;
constexpr double kFastestHz = 50.0;
constexpr double kLongestDelaySeconds = 5.0;

}  // namespace

double LfoHz(int speed) {
  return kSlowestHz * Exp2(std::clamp(speed, 0, 99) / 99.0 * Log2(kFastestHz / kSlowestHz));
}

double LfoDelaySeconds(int delay) {
  const double share = std::clamp(delay, 0, 99) / 99.0;
  return kLongestDelaySeconds * share * share;
}

void Lfo::Configure(const LfoPatch& patch, double sample_rate) {
  patch_ = patch;
  sample_rate_ = sample_rate;
  increment_ = PhaseIncrement(Log2(LfoHz(patch.speed)), sample_rate);
  delay_samples_ = LfoDelaySeconds(patch.delay) * sample_rate;
}

void Lfo::KeyOn() {
  since_key_on_ = 0;
  if (patch_.sync) phase_ = 0;
}

double Lfo::WaveAt(std::uint32_t phase) {
  const double cycle = phase / 4294967296.0;  // 0 to 1
  switch (patch_.wave) {
    case LfoWave::kTriangle:
      return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
    case LfoWave::kSawDown:
      return 1 - 2 * cycle;
    case LfoWave::kSawUp:
      return 2 * cycle - 1;
    case LfoWave::kSquare:
      return cycle < 0.5 ? 1.0 : -1.0;
    case LfoWave::kSine:
      return Sine(phase) / static_cast<double>(kFullAmplitude);
    case LfoWave::kSampleAndHold:
      return held_;
  }
  return 0;
}

void Lfo::Advance(int samples) {
  const std::uint32_t before = phase_;
  phase_ += increment_ * static_cast<std::uint32_t>(samples);
  if (phase_ < before || increment_ == 0) {
    // A new cycle: the sample-and-hold wave takes a new value (a 32-bit xorshift).
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    held_ = random_ / 2147483648.0 - 1.0;
  }
  since_key_on_ += samples;
  fade_ = delay_samples_ <= 0 ? 1.0
                              : std::clamp((since_key_on_ - delay_samples_) / delay_samples_, 0.0, 1.0);
  value_ = WaveAt(phase_);
}

}  // namespace opalwing::synthesis
