// Envelope timing and the life of a note: attack and decay at every rate, release
// after note off, silence where the levels say so.
#include <gtest/gtest.h>

#include <cmath>

#include "synthesis/envelope.h"
#include "synthesis/level_scale.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

constexpr double kRate = 48000;

// The timing the envelope follows: a fall of the whole scale (about 95 dB, level 99
// to 0) takes 3 ms at rate 99, and the time doubles every 99/63 * 4 (about 6.3) rate
// steps down to rate 0.
double PublishedFullFallSeconds(int rate) { return 0.003 * std::pow(2.0, (99 - rate) * 63.0 / 99 / 4); }

// Seconds until an envelope started at from first stands at to.
double SecondsBetween(int rate, int from, int to, double rate_bonus = 0) {
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  Envelope envelope;
  envelope.Start(EnvelopeSettings{{byte(rate), 99, 99, 99}, {byte(to), byte(to), byte(to), byte(from)}},
                 rate_bonus, kRate);
  const std::int32_t target = ScaleLevel(to) * kUnitsPerStep;
  long samples = 0;
  while (envelope.Next() != target) ++samples;
  return static_cast<double>(samples) / kRate;
}

TEST(Envelope, DecayTimesFollowThePublishedTimingAtEveryRate) {
  for (int rate = 0; rate <= 99; rate += 9) {
    SCOPED_TRACE(rate);
    const double expected = PublishedFullFallSeconds(rate);
    // Within 2 % and one sample.
    EXPECT_NEAR(SecondsBetween(rate, 99, 0), expected, expected * 0.02 + 1 / kRate);
  }
}

TEST(Envelope, AttackIsFasterThanDecayAtTheSameRateAndKeepsTheDoublingLaw) {
  for (int rate = 0; rate <= 99; rate += 9) {
    SCOPED_TRACE(rate);
    const double rise = SecondsBetween(rate, 0, 99);
    const double fall = PublishedFullFallSeconds(rate);
    // The rise is shaped to be nearly straight in amplitude: about a sixth of the fall.
    EXPECT_GT(rise, fall / 8);
    EXPECT_LT(rise, fall / 4);
    if (rate >= 9) {
      const double slower_rise = SecondsBetween(rate - 9, 0, 99);
      EXPECT_NEAR(slower_rise / rise, std::pow(2.0, 9 * 63.0 / 99 / 4), 0.1 * slower_rise / rise);
    }
  }
}

TEST(Envelope, RateScalingShortensEveryStage) {
  const double plain = SecondsBetween(50, 99, 0, 0);
  EXPECT_NEAR(SecondsBetween(50, 99, 0, 8) / plain, 0.25, 0.01);  // 8 steps: two doublings
}

TEST(Envelope, ReleaseAfterNoteOffFallsAtTheReleaseRate) {
  Patch patch = testing::LoneCarrier();
  patch.operators[0].envelope = {{99, 99, 99, 60}, {99, 99, 99, 0}};
  const double fall = PublishedFullFallSeconds(60);  // about 0.23 s
  Synthesizer synth(kRate);
  synth.SetPatch(patch);
  synth.NoteOn(69, 127);
  std::vector<float> held(static_cast<std::size_t>(0.2 * kRate));
  synth.Render(held);
  EXPECT_NEAR(testing::PeakAmplitude(held, held.size() / 2, held.size()), 1.0 / 8, 0.001) << "held at full level";
  synth.NoteOff(69);
  std::vector<float> tail(static_cast<std::size_t>(2 * fall * kRate));
  synth.Render(tail);
  const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
  // Half-way through the fall, half the scale (about 48 dB) down.
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(tail, at(fall * 0.5) - 200, at(fall * 0.5) + 200) * 8),
              -95.25 / 2, 3.0);
  EXPECT_GT(testing::PeakAmplitude(tail, at(fall * 0.9), at(fall * 0.95)), 0.0) << "not silent early";
  EXPECT_EQ(testing::PeakAmplitude(tail, at(fall * 1.05), tail.size()), 0.0) << "silent after";
  EXPECT_TRUE(synth.Silent());
}

TEST(Envelope, ANoteHeldAtLevelZeroEndsSilently) {
  Patch patch = testing::LoneCarrier();
  patch.operators[0].envelope = {{99, 80, 99, 99}, {99, 0, 0, 0}};
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, 1.0);
  EXPECT_GT(testing::PeakAmplitude(s, 0, 480), 0.1);
  EXPECT_EQ(testing::PeakAmplitude(s, s.size() / 2, s.size()), 0.0);
}

TEST(Envelope, ANoteWhoseReleaseLevelSoundsNeverEnds) {
  Patch patch = testing::LoneCarrier();
  patch.operators[0].envelope = {{99, 99, 99, 99}, {99, 99, 99, 50}};
  Synthesizer synth(kRate);
  synth.SetPatch(patch);
  synth.NoteOn(69, 127);
  std::vector<float> s(4800);
  synth.Render(s);
  synth.NoteOff(69);
  synth.Render(s);
  synth.Render(s);
  EXPECT_FALSE(synth.Silent());
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(s, 0, s.size()) * 8), -(127 - 78) * 0.7526, 0.1);
}

}  // namespace
}  // namespace opalwing::synthesis
