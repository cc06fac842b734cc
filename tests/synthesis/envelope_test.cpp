// Envelope timing as a listener measures it in the sound: decay, attack and release at
// the instrument's speeds, rate scaling, silence where the levels say so, and the same
// timing at every sample rate. The expected figures are the instrument's, measured on
// hand-made voices, never the engine's own constants.
#include <gtest/gtest.h>

#include <cmath>

#include "synthesis/envelope.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::kFullCarrier;

constexpr double kRate = 48000;
// Two cycles of the measuring tone: a window that long always holds a peak.
constexpr std::size_t kCycle = 16;

// A lone carrier at a fixed 6000 Hz (eight samples a cycle), so that its level can be
// read every few samples.
Patch FastCarrier(EnvelopeSettings envelope) {
  Patch patch = testing::LoneCarrier();
  OperatorPatch& op = patch.operators[0];
  op.fixed_frequency = true;
  op.coarse = 3;
  op.fine = 78;   // 1000 Hz * 10^0.78 = 6026 Hz
  op.envelope = envelope;
  return patch;
}

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// Seconds a 40 dB fall takes, from a note that starts at level 99 and falls at rate
// toward 0.
double FortyDecibelFallSeconds(int rate, int note = 69, int rate_scaling = 0, int transpose = 24) {
  Patch patch = FastCarrier({{99, Byte(rate), 99, 99}, {99, 0, 0, 99}});
  patch.operators[0].rate_scaling = rate_scaling;
  patch.transpose = transpose;
  const double longest = 30.0;
  const std::vector<float> s = testing::RenderNote(patch, note, 127, longest);
  const double start = testing::PeakAmplitude(s, 0, kCycle);
  return testing::SecondsUntilPeakFallsTo(s, 0, start * std::pow(10.0, -40 / 20.0), kCycle);
}

struct FallCase {
  int rate;
  double seconds;
};

// The instrument's 40 dB falls (L1 99 to L2 0), where two independent measurements of
// it agree within about 7 %.
constexpr FallCase kInstrumentFalls[] = {
    {20, 20.0}, {30, 5.8}, {40, 2.0}, {50, 0.64}, {60, 0.21}, {70, 0.08}, {80, 0.023}, {90, 0.008}, {99, 0.0027},
};
// We hold the engine to 12 % of each figure (the measurements' own spread and a
// little more), and a fifth of a millisecond at the fastest rates, where one cycle of
// the measuring tone is as long.
constexpr double kFallTolerance = 0.12;
constexpr double kFallToleranceSeconds = 0.0002;

TEST(Envelope, DecayFallsFortyDecibelsInTheInstrumentsTimeAtEveryRate) {
  for (const FallCase& c : kInstrumentFalls) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate);
    EXPECT_NEAR(FortyDecibelFallSeconds(c.rate), c.seconds, c.seconds * kFallTolerance + kFallToleranceSeconds);
  }
}

TEST(Envelope, ReleaseFallsAtTheSameSpeedAsADecay) {
  for (const FallCase& c : {kInstrumentFalls[3], kInstrumentFalls[5], kInstrumentFalls[7]}) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate);
    const Patch patch = FastCarrier({{99, 99, 99, Byte(c.rate)}, {99, 99, 99, 0}});
    const double hold = 0.05;
    const std::vector<float> s = testing::RenderNote(patch, 69, 127, hold, 2.0);
    const double held = testing::PeakAmplitude(s, testing::SampleAt(hold) - 48, testing::SampleAt(hold));
    const double fall = testing::SecondsUntilPeakFallsTo(s, testing::SampleAt(hold), held / 100, kCycle);
    EXPECT_NEAR(fall, c.seconds, c.seconds * kFallTolerance + kFallToleranceSeconds);
  }
}

TEST(Envelope, AttackReachesThreeDecibelsUnderItsLevelInTheInstrumentsTime) {
  // The instrument's attack at rate 50 from level 0 stands 3 dB under level 99 after
  // 0.145 s. Other rates keep the decay's proportions: at rate 30 an attack takes as
  // many times longer as a 40 dB fall does (5.8 s against 0.64 s).
  struct AttackCase {
    int rate;
    double seconds;
  };
  for (const AttackCase& c : {AttackCase{50, 0.145}, AttackCase{30, 0.145 * 5.8 / 0.64}, AttackCase{70, 0.145 * 0.08 / 0.64}}) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate);
    const Patch patch = FastCarrier({{Byte(c.rate), 99, 99, 99}, {99, 99, 99, 0}});
    const std::vector<float> s = testing::RenderNote(patch, 69, 127, c.seconds * 2);
    const double reached = testing::SecondsUntilPeakReaches(s, 0, kFullCarrier * std::pow(10.0, -3 / 20.0), kCycle);
    // 15 %: one figure of the instrument's, and the proportions of two more.
    EXPECT_NEAR(reached, c.seconds, c.seconds * 0.15);
  }
}

TEST(Envelope, RateScalingShortensTheEnvelopeUpTheKeyboard) {
  // The instrument adds 7/8 of a step of its 0-63 rate scale for every three
  // semitones at rate scaling 7, and a doubling of speed takes four steps: two octaves
  // up, a fall is 2^(8 * 7/8 / 4) = 3.4 times as quick. At rate scaling 0 the
  // keyboard leaves it.
  const double low = FortyDecibelFallSeconds(40, 60, 7);
  EXPECT_NEAR(low / FortyDecibelFallSeconds(40, 84, 7), 3.36, 3.36 * 0.12);
  EXPECT_NEAR(FortyDecibelFallSeconds(40, 60, 0) / FortyDecibelFallSeconds(40, 84, 0), 1.0, 0.02);
  EXPECT_LT(low, FortyDecibelFallSeconds(40, 60, 0)) << "already quicker at middle C";
}

TEST(Envelope, RateScalingMovesInWholeStepsOfTheRateOnTheTransposedKey) {
  // The instrument's 40 dB falls at rate 50 under rate scaling (without it 0.64 s):
  // it adds whole steps of its rate, so RS 3 at middle C takes four steps off (0.32 s,
  // not the 0.26 s of 4 7/8 steps), RS 7 at C4 fourteen (0.052 s, not 0.045 s); the
  // key is the one after transpose. We hold the fall to the instrument's range and 1 %
  // beside it (the measuring window).
  struct ScalingCase {
    const char* name;
    int rate_scaling;
    int note;
    int transpose;
    double shortest;
    double longest;
  };
  for (const ScalingCase& c : {ScalingCase{"RS 3 at C3", 3, 60, 24, 0.31, 0.33},
                               ScalingCase{"RS 7 at C4", 7, 72, 24, 0.051, 0.069},
                               ScalingCase{"RS 7 at C3 played an octave up", 7, 60, 36, 0.051, 0.069},
                               ScalingCase{"RS 3 at C4 played an octave down", 3, 72, 12, 0.31, 0.33}}) {
    SCOPED_TRACE(c.name);
    const double seconds = FortyDecibelFallSeconds(50, c.note, c.rate_scaling, c.transpose);
    EXPECT_GE(seconds, c.shortest * 0.99);
    EXPECT_LE(seconds, c.longest * 1.01);
  }
}

TEST(Envelope, TimingDoesNotDependOnTheSampleRate) {
  // The slowest fall of the whole scale, counted in samples at 48 and 192 kHz.
  auto seconds_at = [](double rate) {
    Envelope envelope;
    envelope.Start(EnvelopeSettings{{0, 99, 99, 99}, {0, 0, 0, 99}}, 0, rate);
    long samples = 0;
    while (envelope.Next() > 0) ++samples;
    return static_cast<double>(samples) / rate;
  };
  const double at_48k = seconds_at(48000);
  EXPECT_GT(at_48k, 100.0) << "the slowest rate takes minutes";
  EXPECT_NEAR(seconds_at(192000) / at_48k, 1.0, 0.001);
  EXPECT_NEAR(seconds_at(8000) / at_48k, 1.0, 0.001);
}

TEST(Envelope, ANoteHeldAtLevelZeroEndsSilently) {
  Patch patch = testing::LoneCarrier();
  patch.operators[0].envelope = {{99, 80, 99, 99}, {99, 0, 0, 0}};
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, 1.0);
  EXPECT_GT(testing::PeakAmplitude(s, 0, 480), kFullCarrier * 0.8);
  EXPECT_EQ(testing::PeakAmplitude(s, s.size() / 2, s.size()), 0.0);
}

TEST(Envelope, ANoteEndsOnceReleasedToSilenceAndNotBefore) {
  // Velocity 127 at sensitivity 7 lifts the carrier 5 dB above its nominal level; at
  // its envelope's level 0 it is still done.
  struct EndCase {
    const char* name;
    int release_level;
    int velocity_sensitivity;
    bool silent;
  };
  for (const EndCase& c : {EndCase{"released to 0", 0, 0, true}, EndCase{"released to 50", 50, 0, false},
                           EndCase{"released to 0 after a lifting velocity", 0, 7, true}}) {
    SCOPED_TRACE(c.name);
    Patch patch = testing::LoneCarrier();
    patch.operators[0].envelope = {{99, 99, 99, 80}, {99, 99, 99, Byte(c.release_level)}};
    patch.operators[0].velocity_sensitivity = c.velocity_sensitivity;
    Synthesizer synth = *Synthesizer::Create(kRate);
    synth.SetPatch(patch);
    synth.NoteOn(69, 127);
    std::vector<float> s(4800);
    synth.Render(s);
    synth.NoteOff(69);
    for (int i = 0; i < 10; ++i) synth.Render(s);
    EXPECT_EQ(synth.Silent(), c.silent);
    if (!c.silent) {
      // Level 50 is 49 steps of 0.75 dB under 99.
      EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(s, 0, s.size()) / kFullCarrier), -49 * 0.75, 0.5);
    }
  }
}

}  // namespace
}  // namespace opalwing::synthesis
