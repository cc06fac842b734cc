// The pitch envelope as a listener hears it: how far each level moves the pitch, how
// quickly a rate gets there, every note starting from its own level 4, and fixed
// frequencies left where they are.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::Cents;
using testing::FrequencyBetween;
using testing::LoneCarrier;
using testing::RenderNote;

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// A pitch envelope that stands at level from the start and stays there.
EnvelopeSettings StandingAt(int level) {
  return {{99, 99, 99, 99}, {Byte(level), Byte(level), Byte(level), Byte(level)}};
}

TEST(PitchEnvelope, EachLevelMovesThePitchAsFarAsOnTheInstrument) {
  // 37.5 cents a level around 50, widening toward four octaves at the ends.
  struct LevelCase {
    int level;
    double cents;
    double tolerance;
  };
  for (const LevelCase& c : {LevelCase{50, 0, 5}, LevelCase{60, 375, 10}, LevelCase{40, -375, 10},
                             LevelCase{70, 750, 10}, LevelCase{85, 1312, 15}, LevelCase{0, -4800, 50},
                             LevelCase{99, 4762, 50}}) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    Patch patch = LoneCarrier();
    patch.pitch_envelope = StandingAt(c.level);
    const std::vector<float> s = RenderNote(patch, 69, 127, 1.0);
    EXPECT_NEAR(Cents(FrequencyBetween(s, 0.1, 1.0), 440.0), c.cents, c.tolerance);
  }
}

// Seconds until a note whose pitch envelope goes from level 50 to 62 (450 cents up) at
// rate stands within 10 cents of there.
double SecondsToRiseFourHundredFiftyCents(int rate) {
  Patch patch = LoneCarrier();
  patch.operators[0].coarse = 8;   // 3520 Hz: a zero crossing every 0.3 ms
  patch.pitch_envelope = {{Byte(rate), 99, 99, 99}, {62, 62, 62, 50}};
  const std::vector<float> s = RenderNote(patch, 69, 127, 0.5);
  const double target = 3520 * std::pow(2.0, 450 / 1200.0);
  const double window = 0.002;
  for (double t = 0; t + window < 0.5; t += 0.0005) {
    if (std::fabs(Cents(FrequencyBetween(s, t, t + window), target)) < 10) return t + window / 2;
  }
  return -1;
}

TEST(PitchEnvelope, RatesMoveThePitchAtTheInstrumentsSpeed) {
  // At rate 99 a 450-cent step takes the instrument 18 to 30 ms.
  const double at_99 = SecondsToRiseFourHundredFiftyCents(99);
  EXPECT_GT(at_99, 0.018);
  EXPECT_LT(at_99, 0.030);
  // And far flatter at the top than the amplitude envelope, whose speed nearly
  // triples from rate 90 to 99: less than double here.
  const double at_90 = SecondsToRiseFourHundredFiftyCents(90);
  EXPECT_GT(at_90, at_99 * 1.1);
  EXPECT_LT(at_90, at_99 * 2.0);
  // Slower rates are slower.
  EXPECT_GT(SecondsToRiseFourHundredFiftyCents(70), at_90 * 1.5);
}

TEST(PitchEnvelope, ANoteStartsAtItsOwnLevelFourWhateverCameBefore) {
  // The first note leaves its pitch envelope four octaves down; the second, at rate 0,
  // would crawl up from there if it did not start at its own level 4 (50).
  Patch low = LoneCarrier();
  low.pitch_envelope = {{99, 99, 99, 99}, {0, 0, 0, 0}};
  Patch plain = LoneCarrier();
  plain.pitch_envelope = {{0, 0, 0, 0}, {50, 50, 50, 50}};
  Synthesizer synth = *Synthesizer::Create(48000);
  synth.SetPatch(low);
  synth.NoteOn(69, 127);
  std::vector<float> s(48000);
  synth.Render(s);
  synth.NoteOff(69);
  synth.Render(s);
  ASSERT_TRUE(synth.Silent());
  synth.SetPatch(plain);
  synth.NoteOn(69, 127);
  synth.Render(s);
  EXPECT_NEAR(FrequencyBetween(s, 0.05, 1.0), 440.0, 0.5);
}

TEST(PitchEnvelope, HoldsAtLevelThreeWhileTheKeyIsDownAndGoesToLevelFourOnRelease) {
  // Levels 1-3 at 70 (750 cents up), level 4 at 50: held for a second it stays 750
  // cents up; released, it comes back to the note (rate 99: 750 cents in some 40 ms).
  Patch patch = LoneCarrier();
  patch.operators[0].envelope = {{99, 99, 99, 99}, {99, 99, 99, 99}};   // heard after release too
  patch.pitch_envelope = {{99, 99, 99, 99}, {70, 70, 70, 50}};
  const std::vector<float> s = RenderNote(patch, 69, 127, 1.0, 0.5);
  EXPECT_NEAR(Cents(FrequencyBetween(s, 0.1, 0.3), 440.0), 750, 10) << "reached level 3";
  EXPECT_NEAR(Cents(FrequencyBetween(s, 0.8, 1.0), 440.0), 750, 10) << "held there";
  EXPECT_NEAR(Cents(FrequencyBetween(s, 1.2, 1.5), 440.0), 0, 5) << "released to level 4";
}

TEST(PitchEnvelope, FixedFrequenciesIgnoreThePitchEnvelopeAndTheLfo) {
  struct FixedCase {
    const char* name;
    int pitch_level;
    int lfo_depth;
    int coarse;
    int fine;
    double hz;
  };
  for (const FixedCase& c : {FixedCase{"1000 Hz, pitch levels 70", 70, 0, 3, 0, 1000.0},
                             FixedCase{"1000 Hz, full vibrato", 50, 99, 3, 0, 1000.0},
                             FixedCase{"9772 Hz, pitch levels 99", 99, 0, 3, 99, 1000.0 * std::pow(10.0, 0.99)}}) {
    SCOPED_TRACE(c.name);
    Patch patch = LoneCarrier();
    patch.pitch_envelope = StandingAt(c.pitch_level);
    patch.lfo = {20, 0, c.lfo_depth, 0, true, LfoWave::kSquare, 7};
    patch.operators[0].fixed_frequency = true;
    patch.operators[0].coarse = c.coarse;
    patch.operators[0].fine = c.fine;
    const std::vector<float> s = RenderNote(patch, 69, 127, 1.0);
    EXPECT_NEAR(FrequencyBetween(s, 0.1, 0.2) / c.hz, 1.0, 0.001);
    EXPECT_NEAR(FrequencyBetween(s, 0.5, 1.0) / c.hz, 1.0, 0.001);
    EXPECT_GT(testing::PeakAmplitude(s, 4800, s.size()), testing::kFullCarrier * 0.9) << "heard at full level";
  }
}

TEST(PitchEnvelope, AnOperatorPushedAboveHalfTheSampleRateStillSounds) {
  // Ratio 31 at the top note, and four octaves up: far above 24 kHz. It folds back as
  // the instrument's digital oscillator does; it does not fall silent.
  Patch patch = LoneCarrier();
  patch.operators[0].coarse = 31;
  patch.pitch_envelope = StandingAt(99);
  const std::vector<float> s = RenderNote(patch, 120, 127, 0.2);
  EXPECT_GT(testing::PeakAmplitude(s, 480, s.size()), testing::kFullCarrier * 0.5);
}

}  // namespace
}  // namespace opalwing::synthesis
