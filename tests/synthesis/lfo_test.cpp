// The LFO as a listener hears it: vibrato as deep as pitch sensitivity and depth say,
// tremolo as deep as amplitude sensitivity and depth say, after its delay.
#include <gtest/gtest.h>

#include <cmath>

#include "synthesis/lfo.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

constexpr double kRate = 48000;

// A lone carrier at 440 Hz under a slow square wave (speed 0: 16 s a cycle, its first
// half up).
Patch UnderSlowSquare(int pitch_depth, int pitch_sensitivity, int amp_depth, int amp_sensitivity) {
  Patch patch = testing::LoneCarrier();
  patch.lfo = {0, 0, pitch_depth, amp_depth, true, LfoWave::kSquare, pitch_sensitivity};
  patch.operators[0].amp_mod_sensitivity = amp_sensitivity;
  return patch;
}

struct VibratoCase {
  int depth;
  int sensitivity;
  double expected_hz;
};

TEST(Lfo, PitchModulationReachesWhatSensitivityAndDepthGive) {
  for (const VibratoCase& c : {VibratoCase{0, 7, 440.0}, VibratoCase{99, 0, 440.0},
                               VibratoCase{99, 7, 880.0},                      // an octave
                               VibratoCase{99, 4, 440.0 * std::pow(2.0, 1.0 / 12)},  // a semitone
                               VibratoCase{50, 6, 440.0 * std::pow(2.0, 4.0 / 12 * 50 / 99)}}) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth << ", sensitivity " << c.sensitivity);
    const std::vector<float> s = testing::RenderNote(UnderSlowSquare(c.depth, c.sensitivity, 0, 0), 69, 127, 1.0);
    EXPECT_NEAR(testing::MeasureFrequency(s, 4800, s.size(), kRate) / c.expected_hz, 1.0, 0.002);
  }
}

TEST(Lfo, AmplitudeModulationOnlyTakesLevelAwayAsSensitivityAllows) {
  // The square's first half is its top: no level taken away. Its second half (a
  // square at speed 40 turns every 0.2 s or so) takes the full amount away.
  Patch patch = UnderSlowSquare(0, 0, 99, 3);
  patch.lfo.speed = 40;
  const double cycle = 1 / LfoHz(40);
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, cycle);
  const auto at = [&](double share) { return static_cast<std::size_t>(share * cycle * kRate); };
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(s, at(0.1), at(0.4)) * 8), 0.0, 0.1);
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(s, at(0.6), at(0.9)) * 8), -48.0 * 0.7526 / 0.75, 0.5);
  patch.operators[0].amp_mod_sensitivity = 0;
  const std::vector<float> deaf = testing::RenderNote(patch, 69, 127, cycle);
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(deaf, at(0.6), at(0.9)) * 8), 0.0, 0.1);
}

TEST(Lfo, DelayHoldsTheModulationBackThenFadesItIn) {
  Patch patch = UnderSlowSquare(99, 7, 0, 0);
  patch.lfo.delay = 50;
  const double delay = LfoDelaySeconds(50);   // about 1.3 s
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, 2 * delay + 0.5);
  const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
  EXPECT_NEAR(testing::MeasureFrequency(s, at(0.1), at(delay * 0.9), kRate), 440.0, 0.5);
  EXPECT_NEAR(testing::MeasureFrequency(s, at(2 * delay + 0.1), s.size(), kRate), 880.0, 1.0);
}

TEST(Lfo, SpeedRunsFromAboutASixteenthOfAHertzToFifty) {
  EXPECT_NEAR(LfoHz(0), 0.0625, 1e-9);
  EXPECT_NEAR(LfoHz(99), 50.0, 1e-6);
  for (int speed = 1; speed <= 99; ++speed) EXPECT_GT(LfoHz(speed), LfoHz(speed - 1));
}

}  // namespace
}  // namespace opalwing::synthesis
