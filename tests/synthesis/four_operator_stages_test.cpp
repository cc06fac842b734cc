// The 4-operator stages against the TX81Z: its YM2414 chip driven by the register
// values its firmware writes, measured stage by stage at note 60 and velocity 100 unless
// a case says otherwise. Each table holds the instrument's figures (or a hand
// calculation from the chips' published behaviour, written beside it) with its
// tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include "synthesis/lfo.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::kFullCarrier;

voices::FourOperatorOperator& Op(Patch& patch, int number) { return patch.four_operator.operators[number - 1]; }

// OP1 alone at full level (algorithm 1, the others silent), ratio 1.
Patch LoneCarrier() {
  Patch patch = testing::SilentFourOperatorPatch();
  Op(patch, 1).output_level = 99;
  return patch;
}

// A lone carrier on a fixed tone, for timing its level: 1000 Hz played at 8 kHz for
// the slow stages, 16 kHz played at 384 kHz for the fast ones (24 samples a cycle: a
// window of one cycle finds the peak within 0.1 dB and times it within 0.06 ms).
struct Timing {
  double rate;
  std::size_t window;
};
Timing TimingFor(double expected_seconds) {
  return expected_seconds < 0.1 ? Timing{384000, 24} : Timing{8000, 8};
}
Patch TimingCarrier(double expected_seconds) {
  Patch patch = LoneCarrier();
  Op(patch, 1).fixed_frequency = true;
  Op(patch, 1).frequency = 60;   // 240 Hz
  Op(patch, 1).fine = 10;        // 250 Hz
  Op(patch, 1).fixed_range = expected_seconds < 0.1 ? 6 : 2;
  return patch;
}

double Level(double decibels) { return kFullCarrier * std::pow(10.0, decibels / 20); }

// Seconds a stage takes: the attack to 3 dB under full from key on; a decay 40 dB down
// from full from key on; a release 40 dB down from note off (held at full for 50 ms).
enum class Stage { kAttack, kDecay1, kDecay2, kRelease };
double StageSeconds(Stage stage, int rate, int rate_scaling, int note, double expected) {
  Patch patch = TimingCarrier(expected);
  voices::FourOperatorOperator& op = Op(patch, 1);
  op.rate_scaling = rate_scaling;
  if (stage == Stage::kAttack) op.attack_rate = rate;
  if (stage == Stage::kDecay1) {
    op.decay1_rate = rate;
    op.decay1_level = 0;
  }
  if (stage == Stage::kDecay2) {
    op.decay1_rate = 0;
    op.decay1_level = 15;   // decay 1 ends where the attack does: straight on to decay 2
    op.decay2_rate = rate;
  }
  if (stage == Stage::kRelease) op.release_rate = rate;
  const Timing timing = TimingFor(expected);
  const double hold = stage == Stage::kRelease ? 0.05 : expected * 1.3 + 0.01;
  const double release = stage == Stage::kRelease ? expected * 1.3 + 0.01 : 0;
  const std::vector<float> s = testing::RenderNote(patch, note, 100, hold, release, timing.rate);
  if (stage == Stage::kAttack) {
    const double end = testing::SecondsUntilPeakReaches(s, 0, Level(-3), timing.window, timing.rate);
    return end - static_cast<double>(timing.window) / 2 / timing.rate;   // the middle of the window
  }
  const std::size_t from = stage == Stage::kRelease ? testing::SampleAt(hold, timing.rate) : 0;
  return testing::SecondsUntilPeakFallsTo(s, from, Level(-40), timing.window, timing.rate);
}

struct TimeCase {
  Stage stage;
  int rate;
  int rate_scaling;
  int note;
  double seconds;
};

TEST(FourOperatorStages, EnvelopeTimesAreTheInstrumentsAtEachRateAndKey) {
  // The instrument's, at rate scaling 0 and note 60 (key code 15). Rate scaling at notes
  // 36, 60 and 96 (key codes 7, 15, 27) by hand from the chips' rate table (96 dB in
  // 110209.71 ms at chip rate 4, twice as fast every four rates, 5/4, 6/4 and 7/4 between):
  // decay 1 rate 10 is chip rate 20 + (key code >> (3 - rate scaling)).
  const TimeCase cases[] = {
      {Stage::kAttack, 5, 0, 60, 1.611},   {Stage::kAttack, 10, 0, 60, 0.296},
      {Stage::kAttack, 15, 0, 60, 0.0511}, {Stage::kAttack, 20, 0, 60, 0.0091},
      {Stage::kAttack, 25, 0, 60, 0.0017}, {Stage::kDecay1, 5, 0, 60, 13.3},
      {Stage::kDecay1, 10, 0, 60, 2.45},   {Stage::kDecay1, 15, 0, 60, 0.439},
      {Stage::kDecay1, 20, 0, 60, 0.076},  {Stage::kDecay1, 24, 0, 60, 0.019},
      {Stage::kDecay2, 10, 0, 60, 2.45},   {Stage::kDecay2, 20, 0, 60, 0.076},
      {Stage::kRelease, 1, 0, 60, 31.1},   {Stage::kRelease, 2, 0, 60, 13.3},
      {Stage::kRelease, 4, 0, 60, 3.32},   {Stage::kRelease, 8, 0, 60, 0.208},
      {Stage::kRelease, 12, 0, 60, 0.013},
      // Rate scaling 3: chip rates 27, 35, 47 (40 dB in 40 / (96 / 110.20971 * 7/4 * 2^5,
      // 2^7, 2^10) s); rate scaling 1: 21, 23, 26.
      {Stage::kDecay1, 10, 3, 36, 0.820},  {Stage::kDecay1, 10, 3, 60, 0.205},
      {Stage::kDecay1, 10, 3, 96, 0.0256}, {Stage::kDecay1, 10, 1, 36, 2.296},
      {Stage::kDecay1, 10, 1, 60, 1.640},  {Stage::kDecay1, 10, 1, 96, 0.957},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << static_cast<int>(c.stage) << ", rate " << c.rate
                                      << ", rate scaling " << c.rate_scaling << ", note " << c.note);
    // 8 %: the instrument's measured times and the chips' published table lie up to
    // 7 % apart (decay 1 rate 15: 0.439 s measured, 0.410 s by the table).
    EXPECT_NEAR(StageSeconds(c.stage, c.rate, c.rate_scaling, c.note, c.seconds), c.seconds, c.seconds * 0.08);
  }
}

TEST(FourOperatorStages, DecayOneLevelFifteenGoesStraightOnToDecayTwo) {
  // Decay 1 rate 0 does not hold a decay 1 level of 15: decay 2 rate 10 takes the note
  // down, 63 dB in about 4 s (chip rate 21: 17.4 dB a second, 3.6 s).
  Patch patch = TimingCarrier(1);
  Op(patch, 1).decay1_rate = 0;
  Op(patch, 1).decay1_level = 15;
  Op(patch, 1).decay2_rate = 10;
  const std::vector<float> s = testing::RenderNote(patch, 60, 100, 4.5, 0, 8000);
  const double at_4_seconds = testing::Decibels(testing::PeakAmplitude(s, 32000, 32008) / kFullCarrier);
  EXPECT_NEAR(at_4_seconds, -66, 6);
  // Decay 1 level 14 with decay 1 rate 0 holds at full for ever.
  Op(patch, 1).decay1_level = 14;
  const std::vector<float> held = testing::RenderNote(patch, 60, 100, 4.5, 0, 8000);
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(held, 32000, 32008) / kFullCarrier), 0, 0.2);
}

// Harmonic k's level in dB against the first, of a note at 440 Hz (note 69).
double HarmonicDecibels(const std::vector<float>& s, int k) {
  constexpr std::size_t kFrom = 4800;
  constexpr std::size_t kLength = 19200;
  return testing::Decibels(testing::ComponentAmplitude(s, kFrom, kLength, 440.0 * k, 48000) /
                           testing::ComponentAmplitude(s, kFrom, kLength, 440.0, 48000));
}

TEST(FourOperatorStages, AModulatorMovesItsCarrierAsFarAsTheChipsDo) {
  // OP2 into OP1, both ratio 1. A full-scale modulator moves the carrier's phase by +-4
  // cycles, so at output level L (0.75 dB a step under 99) the index is 8 pi 10^(-(99 -
  // L) 0.75 / 20) radians and harmonic n is J(n-1) + (-1)^n J(n+1) of it (Bessel
  // functions), by hand; at 64 the instrument's own figures.
  struct IndexCase {
    int modulator_level;
    double second_decibels;
    double third_decibels;
  };
  for (const IndexCase& c : {IndexCase{50, -14.4, -35.2}, IndexCase{56, -9.25, -25.6}, IndexCase{64, 0.5, -10.2},
                             IndexCase{72, 3.9, -1.8}}) {
    SCOPED_TRACE(::testing::Message() << "modulator level " << c.modulator_level);
    Patch patch = LoneCarrier();
    Op(patch, 2).output_level = c.modulator_level;
    const std::vector<float> s = testing::RenderNote(patch, 69, 100, 0.6);
    EXPECT_NEAR(HarmonicDecibels(s, 2), c.second_decibels, 1.0);
    EXPECT_NEAR(HarmonicDecibels(s, 3), c.third_decibels, 1.0);
  }
}

TEST(FourOperatorStages, FeedbackSwingsThePhaseAsFarAsTheChipsDo) {
  // OP4 fed back into itself, heard alone (a row made for the test: OP4 the only
  // carrier, so the firmware lowers nothing). Feedback 7 adds the mean of the last two
  // outputs times +-2 cycles to the phase, each step less half of it: the second and
  // third harmonics against the first, by hand (the sum iterated at 440 Hz, 48 kHz).
  struct FeedbackCase {
    int feedback;
    double second_decibels;
    double third_decibels;
  };
  // The silent operators on sines render beside OP4; on another wave they cannot, and
  // OP4 renders alone: both ways must swing as far.
  for (const bool others_on_sines : {true, false}) {
    for (const FeedbackCase& c : {FeedbackCase{6, -2.85, -20.1}, FeedbackCase{4, -7.19, -11.5},
                                  FeedbackCase{2, -14.46, -25.5}, FeedbackCase{1, -20.24, -37.0}}) {
      SCOPED_TRACE(::testing::Message() << "feedback " << c.feedback << (others_on_sines ? ", beside" : ", alone"));
      Patch patch = testing::SilentFourOperatorPatch();
      patch.algorithm = Algorithm{{}, 0b1000, 4, 4};
      if (!others_on_sines) {
        for (int number = 1; number <= 3; ++number) Op(patch, number).waveform = Waveform::kW2;
      }
      Op(patch, 4).output_level = 99;
      patch.feedback = c.feedback;
      const std::vector<float> s = testing::RenderNote(patch, 69, 100, 0.6);
      EXPECT_NEAR(HarmonicDecibels(s, 2), c.second_decibels, 1.5);
      // At 6 the loop is near where it breaks into noise: its third harmonic rests on
      // the rounding of each sample, so only the second is held there.
      if (c.feedback < 6) {
        EXPECT_NEAR(HarmonicDecibels(s, 3), c.third_decibels, 1.5);
      }
    }
  }
}

TEST(FourOperatorStages, TheFirmwareLowersTheCarriersOfAlgorithmsFiveToEight) {
  // OP1 alone at full in each algorithm (the other operators silent): carriers of
  // algorithm 5 are 6.0 dB down, of 6 and 7 9.8 dB (13 total-level steps: 9.75), of 8 12.0.
  const double decibels[] = {0, 0, 0, 0, -6.0, -9.75, -9.75, -12.0};
  for (int algorithm = 1; algorithm <= 8; ++algorithm) {
    SCOPED_TRACE(::testing::Message() << "algorithm " << algorithm);
    Patch patch = LoneCarrier();
    patch.algorithm = kFourOperatorAlgorithmTable[static_cast<std::size_t>(algorithm - 1)];
    const std::vector<float> s = testing::RenderNote(patch, 69, 100, 0.2);
    const double heard = testing::PeakAmplitude(s, testing::SampleAt(0.05), s.size());
    EXPECT_NEAR(testing::Decibels(heard / kFullCarrier), decibels[algorithm - 1], 0.3);
  }
}

// The LFO of a 4-operator patch, on its own, block by block as the synthesizer runs it.
Lfo MadeLfo(int speed, int delay) {
  LfoPatch patch;
  patch.four_operator_sensitivity = true;
  patch.speed = speed;
  patch.delay = delay;
  patch.wave = LfoWave::kSawUp;
  patch.sync = true;
  Lfo lfo;
  lfo.Configure(patch, 48000);
  lfo.KeyOn();
  return lfo;
}

TEST(FourOperatorStages, LfoSpeedsAreTheInstruments) {
  // Hz at speeds 10, 30, 50, 70 and 99 (5 %), counted from the rising saw's wraps.
  struct SpeedCase {
    int speed;
    double hz;
  };
  for (const SpeedCase& c : {SpeedCase{10, 0.53}, SpeedCase{30, 5.1}, SpeedCase{50, 13.2}, SpeedCase{70, 26.5},
                             SpeedCase{99, 52.9}}) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
    Lfo lfo = MadeLfo(c.speed, 0);
    constexpr int kBlock = 8;
    double first = -1;
    double last = -1;
    int wraps = 0;
    double before = lfo.Value();
    for (int i = 1; i * kBlock < 48000 * 8; ++i) {
      lfo.Advance(kBlock);
      if (lfo.Value() < before) {
        const double at = i * kBlock / 48000.0;
        if (first < 0) first = at; else ++wraps;
        last = at;
      }
      before = lfo.Value();
    }
    ASSERT_GT(wraps, 1);
    EXPECT_NEAR(wraps / (last - first), c.hz, c.hz * 0.05);
  }
  // Speed 0 is practically still (0.0008 Hz): under a hundredth of a cycle in 8 s.
  Lfo still = MadeLfo(0, 0);
  const double start = still.Value();
  for (int i = 0; i < 48000; ++i) still.Advance(8);
  EXPECT_NEAR(still.Value(), start, 0.02);
}

TEST(FourOperatorStages, LfoDelaysReachHalfDepthWhenTheInstrumentsDo) {
  // Seconds to half depth: delay 25 0.38 s, 50 1.65 s, 75 5.1 s (10 %); 99 more than 8 s.
  struct DelayCase {
    int delay;
    double seconds;
  };
  const auto half_depth_seconds = [](int delay) {
    Lfo lfo = MadeLfo(30, delay);
    for (int i = 1; i * 64 < 48000 * 20; ++i) {
      lfo.Advance(64);
      if (lfo.Fade() >= 0.5) return i * 64 / 48000.0;
    }
    return 20.0;
  };
  for (const DelayCase& c : {DelayCase{25, 0.38}, DelayCase{50, 1.65}, DelayCase{75, 5.1}}) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay);
    EXPECT_NEAR(half_depth_seconds(c.delay), c.seconds, c.seconds * 0.1);
  }
  EXPECT_GT(half_depth_seconds(99), 8.0);
  EXPECT_EQ(half_depth_seconds(0), 64 / 48000.0);
}

TEST(FourOperatorStages, AmplitudeDepthFollowsTheFirmwaresAmountTable) {
  // Tremolo peak to peak at amplitude sensitivity 3 for depths 25, 50, 75 and 90 (1 dB),
  // a square LFO at speed 17 (about 1.5 Hz): its top half against its bottom half.
  struct DepthCase {
    int depth;
    double decibels;
  };
  for (const DepthCase& c : {DepthCase{25, 4.2}, DepthCase{50, 11.7}, DepthCase{75, 23.7}, DepthCase{90, 40.1}}) {
    SCOPED_TRACE(::testing::Message() << "amplitude depth " << c.depth);
    Patch patch = LoneCarrier();
    patch.lfo.wave = LfoWave::kSquare;
    patch.lfo.speed = 17;
    patch.lfo.amp_depth = c.depth;
    patch.four_operator.amp_mod_sensitivity = 3;
    Op(patch, 1).amp_mod_enable = true;
    const std::vector<float> s = testing::RenderNote(patch, 69, 100, 0.6);
    const double top = testing::PeakAmplitude(s, testing::SampleAt(0.05), testing::SampleAt(0.25));
    const double bottom = testing::PeakAmplitude(s, testing::SampleAt(0.38), testing::SampleAt(0.58));
    EXPECT_NEAR(testing::Decibels(top / bottom), c.decibels, 1.0);
  }
}

TEST(FourOperatorStages, VelocityTakesTheLevelDownFromItsTopAt127) {
  // Sensitivity 7, dB under velocity 127 (1.2 dB); at 127 the nominal level itself.
  const auto level = [](int sensitivity, int velocity) {
    Patch patch = LoneCarrier();
    Op(patch, 1).velocity_sensitivity = sensitivity;
    const std::vector<float> s = testing::RenderNote(patch, 60, velocity, 0.2);
    return testing::Decibels(testing::PeakAmplitude(s, testing::SampleAt(0.05), s.size()) / kFullCarrier);
  };
  EXPECT_NEAR(level(7, 127), 0.0, 0.1);
  for (const auto& [velocity, decibels] : {std::pair{100, -5.3}, std::pair{64, -15.8}, std::pair{32, -29.4},
                                           std::pair{1, -64.0}}) {
    SCOPED_TRACE(::testing::Message() << "velocity " << velocity);
    EXPECT_NEAR(level(7, velocity), decibels, 1.2);
  }
  EXPECT_NEAR(level(0, 1), 0.0, 0.01);
}

TEST(FourOperatorStages, LevelScalingTakesTheInstrumentsDecibelsAtEachNote) {
  // dB against no scaling (1 dB).
  struct ScalingCase {
    int depth;
    int note;
    double decibels;
  };
  const auto level = [](int depth, int note) {
    Patch patch = LoneCarrier();
    Op(patch, 1).level_scaling = depth;
    const std::vector<float> s = testing::RenderNote(patch, note, 100, 0.2);
    return testing::PeakAmplitude(s, testing::SampleAt(0.05), s.size());
  };
  for (const ScalingCase& c : {ScalingCase{99, 36, -0.8}, ScalingCase{99, 60, -5.3}, ScalingCase{99, 84, -24.8},
                               ScalingCase{99, 96, -49.9}, ScalingCase{50, 96, -24.8}}) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth << ", note " << c.note);
    EXPECT_NEAR(testing::Decibels(level(c.depth, c.note) / level(0, c.note)), c.decibels, 1.0);
  }
}

TEST(FourOperatorStages, RatiosAreTheChipsMultiplesTimesItsDetuneTwoSteps) {
  // The chip's ratio for a frequency and fine, by hand: the multiple (0 = 0.5) plus
  // fine / 16, times 1, 2^(384/768), 2^(500/768) or 2^(608/768) (1 cent). Fine stops at
  // 7 for the multiple 0.5 (frequencies 0-3).
  struct RatioCase {
    int frequency;
    int fine;
    double ratio;
  };
  for (const RatioCase& c : {RatioCase{0, 0, 0.5}, RatioCase{1, 0, 0.707107}, RatioCase{2, 0, 0.785151},
                             RatioCase{3, 0, 0.865537}, RatioCase{5, 0, 1.414214}, RatioCase{9, 0, 2.828427},
                             RatioCase{11, 0, 3.140603}, RatioCase{63, 0, 25.966097}, RatioCase{4, 8, 1.5},
                             RatioCase{8, 5, 2.3125}, RatioCase{1, 3, 0.972272}, RatioCase{0, 7, 0.9375},
                             RatioCase{40, 15, 13.9375}, RatioCase{0, 12, 0.9375}, RatioCase{1, 15, 1.325825}}) {
    SCOPED_TRACE(::testing::Message() << "frequency " << c.frequency << ", fine " << c.fine);
    Patch patch = LoneCarrier();
    Op(patch, 1).frequency = c.frequency;
    Op(patch, 1).fine = c.fine;
    const std::vector<float> s = testing::RenderNote(patch, 45, 100, 0.5);   // A2, 110 Hz
    EXPECT_NEAR(testing::Cents(testing::FrequencyBetween(s, 0.1, 0.5), 110.0 * c.ratio), 0, 1.0);
  }
}

TEST(FourOperatorStages, DetuneMovesThePhaseStepSoItsCentsFallWithPitch) {
  // Detune +3 (stored 6) and -3 (stored 0) against none: the chips add 3, 7 and 20 steps
  // of 3579545 / 64 / 2^20 Hz at key codes 7, 15 and 27 (notes 36, 60, 96), by hand
  // +-4.2, +-2.5 and +-0.9 cents; up is sharp (0.3 cents).
  struct DetuneCase {
    int detune;
    int note;
    double cents;
  };
  const auto hz = [](int detune, int note) {
    Patch patch = LoneCarrier();
    Op(patch, 1).detune = detune;
    return testing::FrequencyBetween(testing::RenderNote(patch, note, 100, 1.0), 0.1, 1.0);
  };
  for (const DetuneCase& c : {DetuneCase{6, 36, 4.23}, DetuneCase{0, 36, -4.24}, DetuneCase{6, 60, 2.47},
                              DetuneCase{0, 60, -2.47}, DetuneCase{6, 96, 0.88}, DetuneCase{0, 96, -0.88},
                              DetuneCase{4, 60, 0.71}}) {
    SCOPED_TRACE(::testing::Message() << "detune " << c.detune << ", note " << c.note);
    EXPECT_NEAR(testing::Cents(hz(c.detune, c.note), hz(3, c.note)), c.cents, 0.3);
  }
}

}  // namespace
}  // namespace opalwing::synthesis
