#include "synthesis/lfo.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/four_operator_lfo.h"
#include "synthesis/frequency.h"
#include "synthesis/modulation_sensitivity.h"
#include "synthesis/sine_table.h"

namespace opalwing::synthesis {
namespace {

constexpr double kSlowestHz = 0.0625;
constexpr double kHzAStep = 0.1625;
constexpr int kStraightTo = 50;
constexpr double kStepsADoubling = 23.3;

constexpr double kLongestFullDepthSeconds = 3.6;
constexpr double kDelayStepsAHalving = 16;

}  // namespace

double LfoHz(int speed) {
  speed = std::clamp(speed, 0, 99);
  if (speed == 0) return kSlowestHz;
  if (speed <= kStraightTo) return kHzAStep * speed;
  return kHzAStep * kStraightTo * Exp2((speed - kStraightTo) / kStepsADoubling);
}

double LfoFullDepthSeconds(int delay) {
  delay = std::clamp(delay, 0, 99);
  if (delay == 0) return 0;
  return kLongestFullDepthSeconds * Exp2((delay - 99) / kDelayStepsAHalving);
}

void Lfo::Configure(const LfoPatch& patch, double sample_rate) {
  patch_ = patch;
  sample_rate_ = sample_rate;
  const bool four_operator = patch.four_operator_sensitivity;
  increment_ = PhaseIncrement(Log2(four_operator ? FourOperatorLfoHz(patch.speed) : LfoHz(patch.speed)), sample_rate);
  hold_samples_ = fade_samples_ =
      (four_operator ? FourOperatorLfoFullDepthSeconds(patch.delay) : LfoFullDepthSeconds(patch.delay)) *
      sample_rate / 2;
  four_operator_amp_share_ = FourOperatorAmpDepthShare(patch.amp_depth);
}

void Lfo::KeyOn() {
  since_key_on_ = 0;
  fade_ = hold_samples_ > 0 ? 0.0 : 1.0;
  if (patch_.sync) {
    phase_ = 0;
    value_ = WaveAt(phase_);
  }
}

double Lfo::WaveAt(std::uint32_t phase) const {
  const double cycle = phase / 4294967296.0;  // 0 to 1
  switch (static_cast<LfoWave>(patch_.wave)) {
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
  fade_ = fade_samples_ <= 0 ? 1.0 : std::clamp((since_key_on_ - hold_samples_) / fade_samples_, 0.0, 1.0);
  value_ = WaveAt(phase_);
}

LfoModulation Lfo::Modulation() const {
  LfoModulation modulation;
  modulation.pitch_octaves =
      value_ * fade_ * patch_.pitch_depth / 99.0 *
      (patch_.four_operator_sensitivity ? kFourOperatorPitchSensitivityOctaves
                                        : kPitchSensitivityOctaves)[patch_.pitch_sensitivity];
  // Amplitude modulation only ever takes level away: 0 at the wave's top, the full
  // share at its bottom.
  modulation.amp_share = patch_.four_operator_sensitivity ? (1.0 - value_) / 2.0 * fade_ * four_operator_amp_share_
                                                         : (1.0 - value_) / 2.0 * fade_ * patch_.amp_depth / 99.0;
  return modulation;
}

}  // namespace opalwing::synthesis
