// A lone carrier plays the pitch and the level that the voice data says.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::Decibels;
using testing::LoneCarrier;
using testing::MeasureFrequency;
using testing::PeakAmplitude;
using testing::RenderNote;

struct PitchCase {
  const char* name;
  int note;
  int transpose;
  bool fixed;
  int coarse;
  int fine;
  int detune;
  double rate;
  double expected_hz;
};

TEST(Pitch, LoneCarrierPlaysTheFrequencyItsSettingsGive) {
  const double cent = std::pow(2.0, 1.0 / 1200);
  for (const PitchCase& c : {
           PitchCase{"A4 at ratio 1", 69, 24, false, 1, 0, 7, 48000, 440.0},
           PitchCase{"A4 at ratio 1, 44.1 kHz", 69, 24, false, 1, 0, 7, 44100, 440.0},
           PitchCase{"ratio 2", 69, 24, false, 2, 0, 7, 48000, 880.0},
           PitchCase{"coarse 0 is ratio 0.5", 69, 24, false, 0, 0, 7, 48000, 220.0},
           PitchCase{"coarse 3 fine 50 is ratio 4.5", 69, 24, false, 3, 50, 7, 48000, 1980.0},
           PitchCase{"middle C", 60, 24, false, 1, 0, 7, 48000, 261.6256},
           PitchCase{"transpose up an octave", 69, 36, false, 1, 0, 7, 48000, 880.0},
           PitchCase{"transpose down a fifth", 69, 17, false, 1, 0, 7, 48000, 440.0 * std::pow(2.0, -7.0 / 12)},
           PitchCase{"detune +7", 69, 24, false, 1, 0, 14, 48000, 440.0 * std::pow(cent, 7)},
           PitchCase{"detune -7", 69, 24, false, 1, 0, 0, 48000, 440.0 * std::pow(cent, -7)},
           PitchCase{"fixed 100 Hz at any note", 40, 24, true, 2, 0, 7, 48000, 100.0},
           PitchCase{"fixed 1 Hz range, fine 50", 90, 24, true, 0, 50, 7, 48000, std::sqrt(10.0)},
           PitchCase{"fixed 1000 Hz range, fine 30", 69, 24, true, 3, 30, 7, 48000, 1000.0 * std::pow(10.0, 0.3)},
           PitchCase{"fixed, coarse 5 counts as 10 Hz", 69, 24, true, 5, 0, 7, 48000, 10.0},
       }) {
    SCOPED_TRACE(c.name);
    Patch patch = LoneCarrier();
    patch.transpose = c.transpose;
    OperatorPatch& op = patch.operators[0];
    op.fixed_frequency = c.fixed;
    op.coarse = c.coarse;
    op.fine = c.fine;
    op.detune = c.detune;
    const std::vector<float> s = RenderNote(patch, c.note, 127, 2.0, 0, c.rate);
    const double hz = MeasureFrequency(s, s.size() / 10, s.size(), c.rate);
    EXPECT_NEAR(hz / c.expected_hz, 1.0, 0.001) << hz << " Hz";
  }
}

TEST(Pitch, DetuneMovesByOneCentAStep) {
  Patch patch = LoneCarrier();
  std::vector<double> hz;
  for (int detune : {0, 7, 14}) {
    patch.operators[0].detune = detune;
    const std::vector<float> s = RenderNote(patch, 81, 127, 2.0);
    hz.push_back(MeasureFrequency(s, 4800, s.size(), 48000));
  }
  EXPECT_NEAR(1200 * std::log2(hz[2] / hz[1]), 7.0, 0.3);
  EXPECT_NEAR(1200 * std::log2(hz[1] / hz[0]), 7.0, 0.3);
}

// The level of a lone carrier held at full envelope, in dB below one carrier at full.
double CarrierDecibels(const Patch& patch, int note = 69, int velocity = 127) {
  const std::vector<float> s = RenderNote(patch, note, velocity, 0.1);
  return Decibels(PeakAmplitude(s, 480, s.size()) * 8);
}

TEST(Level, OutputLevelFollowsTheInstrumentsScaleStepByStep) {
  Patch patch = LoneCarrier();
  // Full level is one eighth of full scale.
  EXPECT_NEAR(CarrierDecibels(patch), 0.0, 0.01);
  for (int level = 98; level >= 1; --level) {
    patch.operators[0].output_level = level + 1;
    const double louder = CarrierDecibels(patch);
    patch.operators[0].output_level = level;
    const double step = louder - CarrierDecibels(patch);
    SCOPED_TRACE(level);
    if (level >= 20) {
      EXPECT_NEAR(step, 0.7526, 0.02);  // one eighth of a doubling
    } else {
      EXPECT_GT(step, 0.7526 * 1.5) << "the low end falls faster";
    }
  }
  patch.operators[0].output_level = 0;
  const std::vector<float> s = RenderNote(patch, 69, 127, 0.1);
  EXPECT_EQ(PeakAmplitude(s, 0, s.size()), 0.0);
}

struct LevelCase {
  const char* name;
  int velocity_sensitivity;
  int velocity;
  KeyboardScaling scaling;
  int note;
  int output_level;
  double expected_db;   // against the same carrier with no scaling, at velocity 127
};

TEST(Level, VelocityAndKeyboardScalingChangeItByTheirAmounts) {
  constexpr double kStepDb = 0.7526;
  using enum ScalingCurve;
  const KeyboardScaling none{};
  for (const LevelCase& c : {
           LevelCase{"velocity 127 leaves it", 7, 127, none, 69, 99, 0.0},
           LevelCase{"sensitivity 0 ignores velocity", 0, 1, none, 69, 99, 0.0},
           // 7 x 8 steps at the softest touch, in proportion to 127 - velocity.
           LevelCase{"sensitivity 7, velocity 64", 7, 64, none, 69, 99, -kStepDb * 56 * 63 / 127},
           LevelCase{"sensitivity 3, velocity 1", 3, 1, none, 69, 99, -kStepDb * 24 * 126 / 127},
           // Break point 39 is note 60; an octave up is four groups of three semitones.
           LevelCase{"-LIN right, depth 99, an octave up", 0, 127, {39, 0, 99, kMinusLinear, kMinusLinear}, 72, 99, -kStepDb * 99 * 4 / 16},
           LevelCase{"-LIN left does not touch the right", 0, 127, {39, 99, 0, kMinusLinear, kMinusLinear}, 72, 99, 0.0},
           LevelCase{"-LIN left, depth 50, two octaves down", 0, 127, {39, 50, 0, kMinusLinear, kMinusLinear}, 36, 99, -kStepDb * 50 * 8 / 16},
           LevelCase{"+LIN right lifts a quieter carrier", 0, 127, {39, 0, 32, kPlusLinear, kPlusLinear}, 72, 80, kStepDb * 32 * 4 / 16},
           LevelCase{"+LIN cannot pass full level", 0, 127, {39, 0, 99, kPlusLinear, kPlusLinear}, 96, 99, 0.0},
           LevelCase{"-EXP is gentle near the break point", 0, 127, {39, 0, 99, kMinusExponential, kMinusExponential}, 72, 99, -kStepDb * 99 / 15.0},
           LevelCase{"-EXP reaches the linear reach four octaves away", 0, 127, {39, 0, 99, kMinusExponential, kMinusExponential}, 108, 99, -kStepDb * 99},
           LevelCase{"+EXP left", 0, 127, {39, 99, 0, kPlusExponential, kMinusLinear}, 48, 60, kStepDb * 99 / 15.0},
       }) {
    SCOPED_TRACE(c.name);
    Patch plain = LoneCarrier();
    plain.operators[0].output_level = c.output_level;
    Patch scaled = plain;
    scaled.operators[0].velocity_sensitivity = c.velocity_sensitivity;
    scaled.operators[0].scaling = c.scaling;
    const double change = CarrierDecibels(scaled, c.note, c.velocity) - CarrierDecibels(plain, c.note);
    // Keyboard scaling rounds to whole level units (0.0235 dB), velocity too.
    EXPECT_NEAR(change, c.expected_db, 0.1);
  }
}

}  // namespace
}  // namespace opalwing::synthesis
