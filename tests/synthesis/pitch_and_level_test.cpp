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
           PitchCase{"detune +7", 69, 24, false, 1, 0, 14, 48000, 440.0 * std::pow(cent, 7 * 0.97)},
           PitchCase{"detune -7", 69, 24, false, 1, 0, 0, 48000, 440.0 * std::pow(cent, -7 * 0.97)},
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

// The DX7's detune step as measured on an instrument: 2.46 cents at C1, 0.97 at A4,
// 0.68 at C6, so that two operators a step apart beat at a few tenths of a hertz over
// most of the keyboard. Seven steps either way, within 0.3 cents.
TEST(Pitch, DetuneStepsFallInCentsAsTheNoteRises) {
  const std::pair<int, double> cases[] = {{24, 2.46}, {69, 0.97}, {84, 0.68}};
  for (const auto& [note, cents_a_step] : cases) {
    Patch patch = LoneCarrier();
    std::vector<double> hz;
    for (int detune : {0, 7, 14}) {
      patch.operators[0].detune = detune;
      const std::vector<float> s = RenderNote(patch, note, 127, 2.0);
      hz.push_back(MeasureFrequency(s, 4800, s.size(), 48000));
    }
    EXPECT_NEAR(1200 * std::log2(hz[2] / hz[1]), 7 * cents_a_step, 0.3) << "note " << note;
    EXPECT_NEAR(1200 * std::log2(hz[1] / hz[0]), 7 * cents_a_step, 0.3) << "note " << note;
  }
}

// The level of a lone carrier held at full envelope, in dB against one carrier at full.
double CarrierDecibels(const Patch& patch, int note = 69, int velocity = 127) {
  const std::vector<float> s = RenderNote(patch, note, velocity, 0.1);
  return Decibels(PeakAmplitude(s, 480, s.size()) / testing::kFullCarrier);
}

TEST(Level, OutputAndEnvelopeLevelsFollowTheInstrumentsScale) {
  // From 20 up a level step is 0.75 dB; below 20 the instrument falls faster: level 10
  // is 72 dB under 99. Both the output level and an envelope level at that value.
  struct LevelCase {
    int level;
    double decibels;
  };
  for (const LevelCase& c : {LevelCase{99, 0.0}, LevelCase{90, -6.75}, LevelCase{50, -36.75}, LevelCase{20, -59.25},
                             LevelCase{10, -72.0}}) {
    SCOPED_TRACE(c.level);
    Patch by_output = LoneCarrier();
    by_output.operators[0].output_level = c.level;
    EXPECT_NEAR(CarrierDecibels(by_output), c.decibels, 0.75);
    Patch by_envelope = LoneCarrier();
    by_envelope.operators[0].envelope = {{99, 99, 99, 99}, {99, 99, static_cast<std::uint8_t>(c.level), 0}};
    const std::vector<float> s = RenderNote(by_envelope, 69, 127, 0.2);
    EXPECT_NEAR(Decibels(PeakAmplitude(s, 4800, s.size()) / testing::kFullCarrier), c.decibels, 0.75);
  }
  Patch patch = LoneCarrier();
  for (int level = 98; level >= 1; --level) {
    patch.operators[0].output_level = level + 1;
    const double louder = CarrierDecibels(patch);
    patch.operators[0].output_level = level;
    EXPECT_GT(louder - CarrierDecibels(patch), 0.5) << "every level below " << level + 1 << " is quieter";
  }
  patch.operators[0].output_level = 0;
  const std::vector<float> s = RenderNote(patch, 69, 127, 0.1);
  EXPECT_EQ(PeakAmplitude(s, 0, s.size()), 0.0);
}

TEST(Level, VelocityFollowsTheInstrumentsCurve) {
  // At sensitivity 7, against sensitivity 0: near the nominal level at velocity 100,
  // louder above. Within 1 dB of the instrument.
  struct VelocityCase {
    int sensitivity;
    int velocity;
    double decibels;
  };
  for (const VelocityCase& c : {VelocityCase{7, 127, 5.0}, VelocityCase{7, 100, 0.0}, VelocityCase{7, 64, -10.5},
                                VelocityCase{7, 30, -24.0}, VelocityCase{0, 1, 0.0}, VelocityCase{0, 127, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << "sensitivity " << c.sensitivity << ", velocity " << c.velocity);
    Patch plain = LoneCarrier();
    plain.operators[0].output_level = 90;   // room above for the loud end
    Patch sensitive = plain;
    sensitive.operators[0].velocity_sensitivity = c.sensitivity;
    EXPECT_NEAR(CarrierDecibels(sensitive, 69, c.velocity) - CarrierDecibels(plain, 69, c.velocity), c.decibels, 1.0);
  }
  // Lesser sensitivities lie between.
  Patch plain = LoneCarrier();
  Patch three = plain;
  three.operators[0].velocity_sensitivity = 3;
  Patch seven = plain;
  seven.operators[0].velocity_sensitivity = 7;
  const double at_three = CarrierDecibels(three, 69, 30) - CarrierDecibels(plain, 69, 30);
  EXPECT_LT(at_three, -3.0);
  EXPECT_GT(at_three, CarrierDecibels(seven, 69, 30) - CarrierDecibels(plain, 69, 30) + 3.0);
}

struct ScalingCase {
  const char* name;
  KeyboardScaling scaling;
  int note;
  int output_level;
  double expected_db;   // against the same carrier with no scaling
  double tolerance_db;  // 1.5 dB for the instrument's exponential figure; the linear amounts to a tenth
  int transpose = 24;   // 24: as played
};

TEST(Level, KeyboardScalingChangesItByTheInstrumentsAmounts) {
  constexpr double kStepDb = 0.75;
  using enum ScalingCurve;
  for (const ScalingCase& c : {
           // Break point 39 is note 60; an octave up is four groups of three semitones.
           ScalingCase{"-LIN right, depth 99, an octave up", {39, 0, 99, kMinusLinear, kMinusLinear}, 72, 99, -kStepDb * 99 * 4 / 16, 0.1},
           ScalingCase{"-LIN left does not touch the right", {39, 99, 0, kMinusLinear, kMinusLinear}, 72, 99, 0.0, 0.1},
           ScalingCase{"-LIN left, depth 50, two octaves down", {39, 50, 0, kMinusLinear, kMinusLinear}, 36, 99, -kStepDb * 50 * 8 / 16, 0.1},
           ScalingCase{"+LIN right lifts a quieter carrier", {39, 0, 32, kPlusLinear, kPlusLinear}, 72, 80, kStepDb * 32 * 4 / 16, 0.1},
           ScalingCase{"+LIN cannot pass full level", {39, 0, 99, kPlusLinear, kPlusLinear}, 96, 99, 0.0, 0.1},
           // The instrument's exponential curves at depth 99, three octaves away: 13.5 dB.
           ScalingCase{"-EXP right, depth 99, three octaves up", {39, 0, 99, kMinusExponential, kMinusExponential}, 96, 99, -13.5, 1.5},
           ScalingCase{"-EXP left, depth 99, three octaves down", {39, 99, 0, kMinusExponential, kMinusLinear}, 24, 99, -13.5, 1.5},
           ScalingCase{"+EXP left, depth 99, three octaves down", {39, 99, 0, kPlusExponential, kMinusLinear}, 24, 70, 13.5, 1.5},
           ScalingCase{"the break point itself is left alone", {39, 99, 99, kMinusExponential, kMinusLinear}, 60, 99, 0.0, 0.1},
           // A semitone past the break point already begins a group.
           ScalingCase{"-LIN right, depth 99, a semitone up", {39, 0, 99, kMinusLinear, kMinusLinear}, 61, 99, -kStepDb * 99 * 1 / 16, 0.1},
           // The key after transpose counts: C4 played an octave down (transpose 12) is
           // the break point's C3 itself, and C3 played an octave up (transpose 36) is
           // C4, four groups past it; as played it would be the other way round.
           ScalingCase{"-LIN right on the key an octave down", {39, 0, 99, kMinusLinear, kMinusLinear}, 72, 99, 0.0, 0.1, 12},
           ScalingCase{"-LIN right on the key an octave up", {39, 0, 99, kMinusLinear, kMinusLinear}, 60, 99, -kStepDb * 99 * 4 / 16, 0.1, 36},
       }) {
    SCOPED_TRACE(c.name);
    Patch plain = LoneCarrier();
    plain.transpose = c.transpose;
    plain.operators[0].output_level = c.output_level;
    Patch scaled = plain;
    scaled.operators[0].scaling = c.scaling;
    EXPECT_NEAR(CarrierDecibels(scaled, c.note) - CarrierDecibels(plain, c.note), c.expected_db, c.tolerance_db);
  }
}

TEST(Level, ExponentialScalingStartsGentlyAndSteepensAwayFromTheBreakPoint) {
  Patch patch = LoneCarrier();
  patch.operators[0].scaling = {39, 0, 99, ScalingCurve::kMinusExponential, ScalingCurve::kMinusExponential};
  const double one_octave = CarrierDecibels(patch, 72);
  const double two_octaves = CarrierDecibels(patch, 84);
  const double three_octaves = CarrierDecibels(patch, 96);
  EXPECT_GT(one_octave, -4.0) << "gentle near the break point";
  EXPECT_LT(three_octaves - two_octaves, two_octaves - one_octave) << "steeper further away";
}

}  // namespace
}  // namespace opalwing::synthesis
