// What the engine says a parameter sounds like (the times, levels, Hz and depths the
// translation by sound carries over) against the instrument's figures, written beside
// each case.
#include "synthesis/voice_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "synthesis/voice_patch.h"

namespace opalwing::synthesis {
namespace {

Patch Dx7Carrier(int rate1, int rate2, int output_level) {
  voices::Dx7Voice voice;
  voices::Dx7Operator& op = voice.operators[0];
  op.envelope.rates = {rate1, rate2, 99, 99};
  op.envelope.levels = {99, 0, 0, 0};
  op.output_level = output_level;
  op.coarse = 1;
  op.detune = 7;
  voice.algorithm = 31;   // every operator a carrier
  return MakeDx7Patch(voice);
}

struct Dx7EnvelopeCase {
  int rate;
  double fall_seconds;     // 40 dB, measured on the instrument
  double tolerance;
};

// The instrument's measured 40 dB falls (rate 20: 20 s ... 99: 2.7 ms), within 5 %.
TEST(Dx7OperatorSound, FallsTakeTheInstrumentsMeasuredTimes) {
  for (const Dx7EnvelopeCase c : {Dx7EnvelopeCase{20, 20.0, 1.0}, {40, 2.0, 0.1}, {50, 0.64, 0.032},
                                   {70, 0.08, 0.004}, {99, 0.0027, 0.00014}}) {
    const OperatorSound sound = SoundOfOperator(Dx7Carrier(99, c.rate, 99), 0, 60, 100);
    EXPECT_NEAR(40.0 / sound.envelope.fall_decibels_per_second[0], c.fall_seconds, c.tolerance) << c.rate;
  }
}

TEST(Dx7OperatorSound, AttackAtRate50Stands3DecibelsUnderAfter145Milliseconds) {
  const OperatorSound sound = SoundOfOperator(Dx7Carrier(50, 99, 99), 0, 60, 100);
  EXPECT_NEAR(sound.envelope.attack_seconds, 0.145, 0.01);
  EXPECT_NEAR(sound.envelope.level_decibels[0], 0.0, 1e-9);
  EXPECT_NEAR(sound.envelope.level_decibels[1], -95.58, 0.01);   // level 0: 127 steps
}

// A step is an eighth of a doubling: 6.0206 / 8 = 0.7526 dB.
TEST(Dx7OperatorSound, OutputLevelIsAnEighthOfADoublingAStep) {
  // Velocity 100 is near the nominal level at any sensitivity; sensitivity 0 here.
  EXPECT_NEAR(SoundOfOperator(Dx7Carrier(99, 99, 80), 0, 60, 100).level_decibels, -14.299, 0.001);   // 19 steps
  EXPECT_NEAR(SoundOfOperator(Dx7Carrier(99, 99, 99), 0, 60, 100).level_decibels, 0.0, 1e-9);
}

TEST(Dx7OperatorSound, FrequenciesAreTheNotesTimesTheRatioOrFixed) {
  Patch patch = Dx7Carrier(99, 99, 99);
  patch.operators[0].coarse = 2;
  patch.operators[0].fine = 50;
  EXPECT_NEAR(SoundOfOperator(patch, 0, 69, 100).hz, 1320.0, 0.01);   // 440 Hz * 2 * 1.5
  patch.operators[0].fixed_frequency = true;
  patch.operators[0].coarse = 3;
  patch.operators[0].fine = 78;
  const OperatorSound fixed = SoundOfOperator(patch, 0, 40, 100);
  EXPECT_TRUE(fixed.fixed);
  EXPECT_NEAR(fixed.hz, 6025.6, 0.1);   // 1000 Hz * 10^0.78
}

TEST(Dx7LfoSound, SpeedDelayAndDepthsAreTheInstruments) {
  Patch patch = Dx7Carrier(99, 99, 99);
  patch.lfo.speed = 50;
  patch.lfo.delay = 60;
  patch.lfo.pitch_depth = 99;
  patch.lfo.pitch_sensitivity = 7;
  patch.lfo.amp_depth = 99;
  const LfoSound sound = SoundOfLfo(patch);
  EXPECT_NEAR(sound.hz, 8.1, 0.2);                    // measured 7.9-8.3 Hz
  EXPECT_NEAR(sound.full_depth_seconds, 1.28, 0.17);  // measured 1.1-1.45 s
  EXPECT_NEAR(sound.vibrato_cents, 1200.0, 1e-9);     // 2400 cents peak to peak
  EXPECT_NEAR(sound.amp_share, 1.0, 1e-9);
  EXPECT_NEAR(TremoloDecibels(PatchFamily::kDx7, 3), 48.165, 0.01);   // 64 steps
  EXPECT_NEAR(TremoloDecibels(PatchFamily::kFourOperator, 3), 95.6, 0.05);
}

}  // namespace
}  // namespace opalwing::synthesis
