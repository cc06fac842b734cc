#include "synthesis/lfo.h"

#include <algorithm>
#include <cmath>

#include "synthesis/deterministic_math.h"
#include "synthesis/four_operator_lfo.h"
#include "synthesis/frequency.h"
#include "synthesis/modulation_sensitivity.h"
#include "synthesis/sine_table.h"

namespace opalwing::synthesis {
namespace {

// Hz at speed 0 and Hz a speed step on the straight part up to speed 50; from there
// speed steps a doubling: the measurements of lfo.h's table (0.06 Hz at 0, 8.1 at 50,
// 14.7 at 70).
constexpr double kSlowestHz = 0.0625;
constexpr double kHzAStep = 0.1625;
constexpr int kStraightTo = 50;
constexpr double kStepsADoubling = 23.3;

// The delay counter's speed for a delay: (16 + a mod 16) * 2^(a / 16 + 1), a = 99 -
// delay; the fade's speed is that rounded down to a multiple of kFadeSpeedStep.
constexpr int kDelayStepsADoubling = 16;
constexpr int kFadeSpeedStep = 128;
// Seconds the counter's half takes at speed 1: at delay 99 (speed 32) it is the
// instrument's onset of 2.66 s.
constexpr double kHalfCountSecondsAtSpeedOne = 2.664 * 32;

}  // namespace

double LfoHz(int speed) {
  speed = std::clamp(speed, 0, 99);
  if (speed == 0) return kSlowestHz;
  if (speed <= kStraightTo) return kHzAStep * speed;
  return kHzAStep * kStraightTo * Exp2((speed - kStraightTo) / kStepsADoubling);
}

LfoDelay LfoDelayOf(int delay) {
  delay = std::clamp(delay, 0, 99);
  if (delay == 0) return {};
  const int a = 99 - delay;
  const int speed = (kDelayStepsADoubling + a % kDelayStepsADoubling) << (1 + a / kDelayStepsADoubling);
  const int fade_speed = std::max(kFadeSpeedStep, speed / kFadeSpeedStep * kFadeSpeedStep);
  return {kHalfCountSecondsAtSpeedOne / speed, kHalfCountSecondsAtSpeedOne / fade_speed};
}

void Lfo::Configure(const LfoPatch& patch, double sample_rate) {
  patch_ = patch;
  sample_rate_ = sample_rate;
  increment_ = PhaseIncrement(Log2(LfoSpeedHz(patch)), sample_rate);
  amp_depth_share_ = AmpDepthShare(patch);
  if (patch.four_operator_sensitivity) {
    // The 4-operator LFO holds back the first half of its delay and fades in over the
    // second.
    hold_samples_ = fade_samples_ = LfoFullDepthSeconds(patch) * sample_rate / 2;
    return;
  }
  const LfoDelay delay = LfoDelayOf(patch.delay);
  hold_samples_ = delay.onset_seconds * sample_rate;
  fade_samples_ = delay.fade_seconds * sample_rate;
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
  double cycle = phase / 4294967296.0;  // 0 to 1
  // After key sync the six-operator instrument's triangle starts at its top and falls
  // first, and its square starts low for its first half cycle: half a cycle on from
  // where the 4-operator voices' start (we have no measurement of theirs).
  const auto wave = static_cast<LfoWave>(patch_.wave);
  if ((wave == LfoWave::kTriangle || wave == LfoWave::kSquare) && !patch_.four_operator_sensitivity) {
    cycle = cycle < 0.5 ? cycle + 0.5 : cycle - 0.5;
  }
  switch (wave) {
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

double VibratoReachOctaves(const LfoPatch& patch) {
  return patch.pitch_depth / 99.0 *
         (patch.four_operator_sensitivity ? kFourOperatorPitchSensitivityOctaves
                                          : kPitchSensitivityOctaves)[patch.pitch_sensitivity];
}

double AmpDepthShare(const LfoPatch& patch) {
  return patch.four_operator_sensitivity ? FourOperatorAmpDepthShare(patch.amp_depth) : patch.amp_depth / 99.0;
}

double LfoSpeedHz(const LfoPatch& patch) {
  return patch.four_operator_sensitivity ? FourOperatorLfoHz(patch.speed) : LfoHz(patch.speed);
}

double LfoFullDepthSeconds(const LfoPatch& patch) {
  if (patch.four_operator_sensitivity) return FourOperatorLfoFullDepthSeconds(patch.delay);
  const LfoDelay delay = LfoDelayOf(patch.delay);
  return delay.onset_seconds + delay.fade_seconds;
}

LfoModulation Lfo::Modulation(const ControllerDepths& controllers) const {
  LfoModulation modulation;
  const double sensitivity = (patch_.four_operator_sensitivity ? kFourOperatorPitchSensitivityOctaves
                                                                : kPitchSensitivityOctaves)[patch_.pitch_sensitivity];
  // The patch's own depth worked out as it always was, so that no controller leaves
  // every sample as it was.
  const double pitch = value_ * fade_ * patch_.pitch_depth / 99.0;
  const double pitch_wanted = value_ * controllers.pitch;
  modulation.pitch_octaves = (std::abs(pitch_wanted) > std::abs(pitch) ? pitch_wanted : pitch) * sensitivity;
  // Amplitude modulation only ever takes level away: 0 at the wave's top, the full
  // share at its bottom.
  const double amp = patch_.four_operator_sensitivity ? (1.0 - value_) / 2.0 * fade_ * amp_depth_share_
                                                     : (1.0 - value_) / 2.0 * fade_ * patch_.amp_depth / 99.0;
  // What the controllers ask goes through the family's own depth law, as the voice's
  // depth does.
  const double wanted_share =
      patch_.four_operator_sensitivity ? FourOperatorAmpDepthShare(static_cast<int>(RoundToInteger(controllers.amp * 99.0)))
                                       : controllers.amp;
  const double amp_wanted = (1.0 - value_) / 2.0 * wanted_share;
  modulation.amp_share = std::max(amp, amp_wanted);
  return modulation;
}

}  // namespace opalwing::synthesis
