// 4-operator voices as their instruments play them, measured in the sound against the
// instruments' and their chips' published figures: fixed frequencies, the eight
// waveforms as the TX81Z's manual draws them, the decay times of the chips' rate
// table, the attack, the 3 dB decay 1 level steps and 0.75 dB total level steps, EG
// shift, rate scaling, and the LFO's depths (the stages against the instrument's own
// figures are in four_operator_stages_test.cpp). And the records:
// one voice read from a bank record and from a single record with its additional
// block is the same patch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "synthesis/voice_patch.h"
#include "voices/four_operator_reading.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::kFullCarrier;

// OP1 alone, heard at full level, ratio 1.
Patch LoneFourOperatorCarrier() {
  Patch patch = testing::SilentFourOperatorPatch();
  patch.four_operator.operators[0].output_level = 99;
  return patch;
}

voices::FourOperatorOperator& Op1(Patch& patch) { return patch.four_operator.operators[0]; }

double HeldLevelDecibels(const Patch& patch, double at_seconds, int note = 69) {
  const std::vector<float> s = testing::RenderNote(patch, note, 127, at_seconds + 0.05);
  return testing::Decibels(testing::PeakAmplitude(s, testing::SampleAt(at_seconds), s.size()) / kFullCarrier);
}

TEST(FourOperator, FixedFrequenciesSoundAtTheirHertzWhateverTheNote) {
  struct FixedCase {
    int frequency;
    int fine;
    int range;
    double hz;
  };
  for (const FixedCase& c : {FixedCase{0, 0, 0, 8}, FixedCase{4, 0, 0, 16}, FixedCase{60, 15, 0, 255},
                             FixedCase{8, 5, 3, 296}, FixedCase{17, 0, 4, 1024}, FixedCase{60, 15, 6, 16320},
                             // Frequencies 0-3 take fine no higher than 7: 8 + 7 Hz.
                             FixedCase{0, 15, 3, 120}, FixedCase{3, 9, 0, 15}}) {
    SCOPED_TRACE(::testing::Message() << "frequency " << c.frequency << ", fine " << c.fine << ", range " << c.range);
    Patch patch = LoneFourOperatorCarrier();
    Op1(patch).fixed_frequency = true;
    Op1(patch).frequency = c.frequency;
    Op1(patch).fine = c.fine;
    Op1(patch).fixed_range = c.range;
    for (int note : {36, 84}) {
      const std::vector<float> s = testing::RenderNote(patch, note, 127, 1.2);
      EXPECT_NEAR(testing::Cents(testing::FrequencyBetween(s, 0.1, 1.2), c.hz), 0, 1.0) << "note " << note;
    }
  }
}

// The waveforms as the TX81Z's manual draws them, over one cycle (x from 0 to 2 pi).
double WaveDefinition(int wave, double x) {
  const bool first_half = x < std::numbers::pi;
  const bool sharp = wave % 2 == 1;
  auto shape = [sharp](double v) { return sharp ? v * std::fabs(v) : v; };
  switch (wave / 2) {
    case 0: return shape(std::sin(x));
    case 1: return first_half ? shape(std::sin(x)) : 0;
    case 2: return first_half ? shape(std::sin(2 * x)) : 0;
    default: return first_half ? shape(std::fabs(std::sin(2 * x))) : 0;
  }
}

// Amplitude of harmonic k of the definition.
double DefinitionHarmonic(int wave, int k) {
  constexpr int kSteps = 1 << 16;
  double re = 0;
  double im = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double x = 2 * std::numbers::pi * (i + 0.5) / kSteps;
    re += WaveDefinition(wave, x) * std::cos(k * x);
    im += WaveDefinition(wave, x) * std::sin(k * x);
  }
  return 2 * std::hypot(re, im) / kSteps;
}

TEST(FourOperator, EachWaveformHasTheSpectrumOfItsDrawing) {
  constexpr std::size_t kLength = 48000 / 2;
  Patch patch = LoneFourOperatorCarrier();
  Op1(patch).fixed_frequency = true;
  Op1(patch).frequency = 4 * 11;   // 176 Hz
  Op1(patch).fine = 11;            // 187 Hz
  Op1(patch).fixed_range = 1;      // 374 Hz
  // Measured on the sine: the half waves never cross zero rising.
  const double hz = testing::FrequencyBetween(testing::RenderNote(patch, 69, 127, 0.7), 0.1, 0.7);
  ASSERT_NEAR(hz, 374, 0.5);
  for (int wave = 0; wave < 8; ++wave) {
    Op1(patch).waveform = static_cast<Waveform>(wave);
    const std::vector<float> s = testing::RenderNote(patch, 69, 127, 0.7);
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE(::testing::Message() << "W" << wave + 1 << ", harmonic " << k);
      const double expected = DefinitionHarmonic(wave, k) * kFullCarrier;
      const double heard = testing::ComponentAmplitude(s, testing::SampleAt(0.15), kLength, hz * k, 48000);
      if (expected > kFullCarrier * 0.01) {
        EXPECT_NEAR(testing::Decibels(heard / expected), 0, 0.5);
      } else {
        EXPECT_LT(heard, kFullCarrier * 0.003);   // absent from the drawing: under -50 dB
      }
    }
  }
}

// A lone carrier at a fixed 1000 Hz played at 8000 Hz (eight samples a cycle), so
// that its level can be read every few samples over long falls.
constexpr double kSlowRate = 8000;
Patch MeasuringCarrier() {
  Patch patch = LoneFourOperatorCarrier();
  Op1(patch).fixed_frequency = true;
  Op1(patch).frequency = 60;   // 240 Hz
  Op1(patch).fine = 10;        // 250 Hz
  Op1(patch).fixed_range = 2;  // 1000 Hz
  return patch;
}

// Seconds the level takes to fall from 3 dB to 27 dB under full: 24 dB of the fall.
double TwentyFourDecibelSeconds(const Patch& patch, int note, double longest) {
  const std::vector<float> s = testing::RenderNote(patch, note, 127, longest, 0, kSlowRate);
  const auto level = [](double db) { return kFullCarrier * std::pow(10.0, db / 20); };
  const double start = testing::SecondsUntilPeakFallsTo(s, 0, level(-3), 16, kSlowRate);
  const double end = testing::SecondsUntilPeakFallsTo(s, 0, level(-27), 16, kSlowRate);
  return start < 0 || end < 0 ? -1 : end - start;
}

TEST(FourOperator, DecaysFallAtTheChipsPublishedSpeeds) {
  // The chips' table: milliseconds a fall takes over 96 dB at a rate of their 0-63
  // scale. A decay 1 rate R at a key code K and rate scaling S runs at 2 R + (K >> (3 - S)):
  // note 72 is key code 19 and note 60 key code 15.
  struct DecayCase {
    int decay1_rate;
    int note;
    int chip_rate;
    double milliseconds_per_96_decibels;
  };
  for (const DecayCase& c : {DecayCase{1, 72, 4, 110209.71}, DecayCase{3, 72, 8, 55104.85},
                             DecayCase{25, 72, 52, 26.91}, DecayCase{27, 72, 56, 13.45},
                             DecayCase{29, 60, 59, 7.49}, DecayCase{29, 72, 60, 6.73},
                             DecayCase{31, 72, 63, 6.73}}) {
    SCOPED_TRACE(::testing::Message() << "chip rate " << c.chip_rate);
    Patch patch = MeasuringCarrier();
    Op1(patch).decay1_rate = c.decay1_rate;
    Op1(patch).decay1_level = 0;
    const double expected = c.milliseconds_per_96_decibels / 4000;
    const double seconds = TwentyFourDecibelSeconds(patch, c.note, expected * 1.5 + 0.05);
    // 4 % of each figure (the rates between an octave's steps are 2.7 % off at 59),
    // and two cycles of the measuring tone.
    EXPECT_NEAR(seconds, expected, expected * 0.04 + 0.002);
  }
}

TEST(FourOperator, RateZeroNeverMovesAndReleaseFollowsItsOwnScale) {
  Patch patch = MeasuringCarrier();
  Op1(patch).decay1_rate = 0;
  Op1(patch).decay1_level = 0;
  const std::vector<float> held = testing::RenderNote(patch, 60, 127, 3, 0, kSlowRate);
  EXPECT_NEAR(testing::PeakAmplitude(held, held.size() - 80, held.size()), testing::PeakAmplitude(held, 0, 80), 1e-4);
  // Release rate 6 at key code 19 (note 72) runs at 4 * 6 + 2 + 2 = 28 on the chips'
  // scale: 110209.71 ms / 2^6 * 4/4 over 96 dB, 430.5 ms over 24 dB.
  Op1(patch).release_rate = 6;
  const std::vector<float> s = testing::RenderNote(patch, 72, 127, 0.1, 1.0, kSlowRate);
  const auto level = [](double db) { return kFullCarrier * std::pow(10.0, db / 20); };
  const double start = testing::SecondsUntilPeakFallsTo(s, 0, level(-3), 16, kSlowRate);
  const double end = testing::SecondsUntilPeakFallsTo(s, 0, level(-27), 16, kSlowRate);
  EXPECT_NEAR(end - start, 0.4305, 0.4305 * 0.04);
}

TEST(FourOperator, AttackFollowsTheChipsLawAndTheTopRatesAreInstant) {
  // The attack shortens what is left to full level by 1/16 of itself where a decay at
  // the same rate moves one 0.09375 dB step: a time constant of 1.5 dB / (dB a second
  // of the decay), from 96 dB under full. To 3 dB under full that is ln(96 / 3)
  // time constants. Chip rate 40 (attack 19 at key code 20): 96 dB in 215.25 ms, so
  // 11.6 ms; chip rate 28 (attack 13): 1722 ms, so 92.6 ms.
  struct AttackCase {
    int attack_rate;
    double seconds_to_minus_3_decibels;
  };
  for (const AttackCase& c : {AttackCase{19, 0.0116}, AttackCase{13, 0.0926}, AttackCase{31, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << "attack rate " << c.attack_rate);
    Patch patch = MeasuringCarrier();
    Op1(patch).attack_rate = c.attack_rate;
    const std::vector<float> s = testing::RenderNote(patch, 60, 127, 0.5, 0, kSlowRate);
    const double reached =
        testing::SecondsUntilPeakReaches(s, 0, kFullCarrier * std::pow(10.0, -3 / 20.0), 16, kSlowRate);
    // 15 %, and two cycles of the measuring tone (the window's own length).
    EXPECT_NEAR(reached, c.seconds_to_minus_3_decibels + 0.002, c.seconds_to_minus_3_decibels * 0.15 + 0.002);
  }
  Patch silent = MeasuringCarrier();
  Op1(silent).attack_rate = 0;
  EXPECT_EQ(testing::PeakAmplitude(testing::RenderNote(silent, 60, 127, 0.5, 0, kSlowRate), 0, 4000), 0.0);
}

TEST(FourOperator, DecayOneLevelAndOutputLevelStepAsTheChipsDo) {
  // Decay 1 level: 3 dB a step under 15; output level: one 0.75 dB total level step a
  // step under 99 (down to 20).
  struct LevelCase {
    int decay1_level;
    int output_level;
    double decibels;
  };
  for (const LevelCase& c : {LevelCase{15, 99, 0}, LevelCase{14, 99, -3}, LevelCase{10, 99, -15},
                             LevelCase{1, 99, -42}, LevelCase{15, 90, -6.75}, LevelCase{15, 50, -36.75},
                             LevelCase{15, 20, -59.25}, LevelCase{12, 80, -23.25}}) {
    SCOPED_TRACE(::testing::Message() << "decay 1 level " << c.decay1_level << ", output level " << c.output_level);
    Patch patch = LoneFourOperatorCarrier();
    Op1(patch).decay1_rate = 31;
    Op1(patch).decay1_level = c.decay1_level;
    Op1(patch).output_level = c.output_level;
    EXPECT_NEAR(HeldLevelDecibels(patch, 0.3), c.decibels, 0.3);
  }
  Patch silent = LoneFourOperatorCarrier();
  Op1(silent).decay1_rate = 31;
  Op1(silent).decay1_level = 0;
  EXPECT_LT(HeldLevelDecibels(silent, 0.3), -90);
}

TEST(FourOperator, EgShiftKeepsTheEnvelopeWithinItsReachExceptOnOp1) {
  // A decay all the way down stops 48, 24 or 12 dB under full with EG shift 1, 2, 3:
  // OP3, a carrier of algorithm 5, which the firmware lowers by 6 dB (8 steps).
  for (const auto& [shift, decibels] : {std::pair{1, -47.8}, std::pair{2, -23.9}, std::pair{3, -11.95}}) {
    SCOPED_TRACE(::testing::Message() << "EG shift " << shift);
    Patch patch = testing::SilentFourOperatorPatch();
    patch.algorithm = kFourOperatorAlgorithmTable[4];
    voices::FourOperatorOperator& op3 = patch.four_operator.operators[2];
    op3.output_level = 99;
    op3.decay1_rate = 31;
    op3.decay1_level = 0;
    op3.eg_shift = shift;
    EXPECT_NEAR(HeldLevelDecibels(patch, 0.3), decibels - 6.0, 0.5);
  }
  // The TX81Z keeps OP1's envelope whole: its decay goes all the way down.
  Patch patch = LoneFourOperatorCarrier();
  Op1(patch).decay1_rate = 31;
  Op1(patch).decay1_level = 0;
  Op1(patch).eg_shift = 1;
  EXPECT_LT(HeldLevelDecibels(patch, 0.3), -90);
}

TEST(FourOperator, RateScalingAddsTheKeyCodeShiftedDown) {
  // Notes 36 and 84 are key codes 7 and 23. Rate scaling 3 adds all of it (16 chip
  // rates apart: four doublings of speed), 0 adds an eighth (0 and 2: 20 against 22 at
  // decay 1 rate 10, speeds 4/4 and 6/4 of their octave's first, half as fast again).
  for (const auto& [scaling, faster] : {std::pair{3, 16.0}, std::pair{0, 1.5}}) {
    SCOPED_TRACE(::testing::Message() << "rate scaling " << scaling);
    Patch patch = MeasuringCarrier();
    Op1(patch).decay1_rate = 10;
    Op1(patch).decay1_level = 0;
    Op1(patch).rate_scaling = scaling;
    const double low = TwentyFourDecibelSeconds(patch, 36, 20);
    const double high = TwentyFourDecibelSeconds(patch, 84, 20);
    EXPECT_NEAR(low / high, faster, faster * 0.06);
  }
}

TEST(FourOperator, LfoReachesTheTx81zsDepths) {
  // Vibrato at full depth either way for each sensitivity, the TX81Z's (5 %): a square
  // LFO at speed 17 (about 1.5 Hz).
  for (const auto& [sensitivity, cents] : {std::pair{1, 5.8}, std::pair{2, 11.0}, std::pair{3, 21.8},
                                           std::pair{4, 50.0}, std::pair{5, 100.0}, std::pair{6, 400.0},
                                           std::pair{7, 715.0}}) {
    SCOPED_TRACE(::testing::Message() << "pitch sensitivity " << sensitivity);
    Patch patch = LoneFourOperatorCarrier();
    patch.lfo.wave = LfoWave::kSquare;
    patch.lfo.speed = 17;
    patch.lfo.pitch_depth = 99;
    patch.lfo.pitch_sensitivity = sensitivity;
    patch.lfo.sync = true;
    const std::vector<float> s = testing::RenderNote(patch, 69, 127, 0.6);
    // A square wave holds each side for a while: measure inside each half.
    const double up = testing::FrequencyBetween(s, 0.05, 0.25);
    const double down = testing::FrequencyBetween(s, 0.38, 0.58);
    EXPECT_NEAR(testing::Cents(up, down) / 2, cents, cents * 0.05 + 0.5);
  }
  // Tremolo at full depth: 23.9 and 47.8 dB at sensitivity 1 and 2, on an operator
  // whose amplitude modulation is enabled only.
  for (const auto& [sensitivity, decibels] : {std::pair{1, 23.9}, std::pair{2, 47.8}}) {
    SCOPED_TRACE(::testing::Message() << "amplitude sensitivity " << sensitivity);
    Patch patch = LoneFourOperatorCarrier();
    patch.lfo.wave = LfoWave::kSquare;
    patch.lfo.speed = 17;
    patch.lfo.amp_depth = 99;
    patch.four_operator.amp_mod_sensitivity = sensitivity;
    const std::vector<float> off = testing::RenderNote(patch, 69, 127, 0.6);
    Op1(patch).amp_mod_enable = true;
    const std::vector<float> s = testing::RenderNote(patch, 69, 127, 0.6);
    const double top = testing::PeakAmplitude(s, testing::SampleAt(0.05), testing::SampleAt(0.25));
    const double bottom = testing::PeakAmplitude(s, testing::SampleAt(0.38), testing::SampleAt(0.58));
    EXPECT_NEAR(testing::Decibels(top / bottom), decibels, 1.0);
    EXPECT_NEAR(testing::PeakAmplitude(off, testing::SampleAt(0.38), testing::SampleAt(0.58)), kFullCarrier,
                kFullCarrier * 0.02);
  }
}

// One voice written into both record forms: operator values by number (OP1-OP4).
struct MadeVoice {
  std::array<int, 4> output_levels{11, 22, 33, 44};
  std::array<int, 4> attack_rates{31, 30, 29, 28};
  std::array<int, 4> frequencies{4, 8, 12, 63};
  std::array<int, 4> fines{0, 3, 7, 15};
  std::array<int, 4> waveforms{0, 1, 4, 7};
  std::array<int, 4> eg_shifts{0, 1, 2, 3};
  std::array<int, 4> velocity{0, 3, 5, 7};
};
constexpr std::array<std::size_t, 4> kStorageOfOperator{3, 1, 2, 0};   // OP1 is stored last

template <typename Layout>
void WriteOperators(std::span<std::uint8_t, Layout::kRecordBytes> record, const MadeVoice& voice) {
  for (std::size_t op = 0; op < 4; ++op) {
    const auto block = OperatorBlock<Layout, std::uint8_t>(record, kStorageOfOperator[op]);
    Layout::kOutputLevel.Write(block, static_cast<std::uint8_t>(voice.output_levels[op]));
    Layout::kAttackRate.Write(block, static_cast<std::uint8_t>(voice.attack_rates[op]));
    Layout::kFrequency.Write(block, static_cast<std::uint8_t>(voice.frequencies[op]));
    Layout::kVelocitySensitivity.Write(block, static_cast<std::uint8_t>(voice.velocity[op]));
    Layout::kDetune.Write(block, 3);
  }
  Layout::kAlgorithm.Write(record, 4);
  Layout::kFeedback.Write(record, 6);
  Layout::kLfoWave.Write(record, 1);
  Layout::kTranspose.Write(record, 30);
}

TEST(FourOperator, OneVoiceInEitherRecordFormIsTheSamePatch) {
  const MadeVoice voice;
  std::array<std::uint8_t, kFourOpBankVoiceBytes> bank{};
  WriteOperators<FourOpBankLayout>(bank, voice);
  std::array<std::uint8_t, kFourOpSingleDataBytes> single{};
  WriteOperators<FourOpSingleLayout>(single, voice);
  std::array<std::uint8_t, kAdditionalBlockBytes> additional{};
  for (std::size_t op = 0; op < 4; ++op) {
    const std::size_t s = kStorageOfOperator[op];
    FourOpBankLayout::kFineFrequencies[s].Write(bank, static_cast<std::uint8_t>(voice.fines[op]));
    FourOpBankLayout::kWaveforms[s].Write(bank, static_cast<std::uint8_t>(voice.waveforms[op]));
    FourOpBankLayout::kEgShifts[s].Write(bank, static_cast<std::uint8_t>(voice.eg_shifts[op]));
    additional_block::kFineFrequencies[s].Write(additional, static_cast<std::uint8_t>(voice.fines[op]));
    additional_block::kWaveforms[s].Write(additional, static_cast<std::uint8_t>(voice.waveforms[op]));
    additional_block::kEgShifts[s].Write(additional, static_cast<std::uint8_t>(voice.eg_shifts[op]));
  }
  for (const Patch& patch : {MakeFourOperatorPatch(voices::ReadFourOperatorBankVoice(bank)),
                             MakeFourOperatorPatch(voices::ReadFourOperatorSingleVoice(single, additional))}) {
    EXPECT_EQ(patch.family, PatchFamily::kFourOperator);
    EXPECT_EQ(patch.operator_count, 4);
    EXPECT_EQ(patch.feedback, 6);
    EXPECT_EQ(patch.lfo.wave, LfoWave::kSquare);
    EXPECT_EQ(patch.transpose, 30);
    EXPECT_EQ(patch.algorithm.carriers, kFourOperatorAlgorithmTable[4].carriers);
    for (std::size_t op = 0; op < 4; ++op) {
      SCOPED_TRACE(::testing::Message() << "OP" << op + 1);
      const voices::FourOperatorOperator& read = patch.four_operator.operators[op];
      EXPECT_EQ(read.output_level, voice.output_levels[op]);
      EXPECT_EQ(read.attack_rate, voice.attack_rates[op]);
      EXPECT_EQ(read.frequency, voice.frequencies[op]);
      EXPECT_EQ(read.fine, voice.fines[op]);
      EXPECT_EQ(static_cast<int>(static_cast<Waveform>(read.waveform)), voice.waveforms[op]);
      EXPECT_EQ(read.eg_shift, voice.eg_shifts[op]);
      EXPECT_EQ(read.velocity_sensitivity, voice.velocity[op]);
    }
  }
  // Without its additional block a single voice is a DX21's: sine waves, no fine ratios.
  const Patch plain = MakeFourOperatorPatch(voices::ReadFourOperatorSingleVoice(single, std::nullopt));
  for (const voices::FourOperatorOperator& op : plain.four_operator.operators) {
    EXPECT_EQ(op.fine, 0);
    EXPECT_EQ(static_cast<Waveform>(op.waveform), Waveform::kW1);
  }
}

TEST(FourOperator, ADx21PitchEnvelopeIsPlayedAndSixZerosAreNone) {
  using L = FourOpBankLayout;
  std::array<std::uint8_t, kFourOpBankVoiceBytes> record{};
  const Patch without = MakeFourOperatorPatch(voices::ReadFourOperatorBankVoice(record));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(without.pitch_envelope.levels[i], 50) << i;
  for (std::size_t i = 0; i < 3; ++i) {
    L::kPitchEgRates[i].Write(record, static_cast<std::uint8_t>(60 + i));
    L::kPitchEgLevels[i].Write(record, static_cast<std::uint8_t>(70 + i));
  }
  const EnvelopeSettings pitch = MakeFourOperatorPatch(voices::ReadFourOperatorBankVoice(record)).pitch_envelope;
  // From level 3 through levels 1 and 2, holding at 2; released back to level 3.
  EXPECT_EQ(pitch.levels, (std::array<Bounded<0, 99>, 4>{70, 71, 71, 72}));
  EXPECT_EQ(pitch.rates, (std::array<Bounded<0, 99>, 4>{60, 61, 99, 62}));
}

TEST(FourOperator, ValuesBeyondTheirRangeAreTakenInRange) {
  std::array<std::uint8_t, kFourOpSingleDataBytes> single{};
  single.fill(0x7F);
  const Patch patch = MakeFourOperatorPatch(voices::ReadFourOperatorSingleVoice(single, std::nullopt));
  for (const voices::FourOperatorOperator& op : patch.four_operator.operators) {
    EXPECT_EQ(op.attack_rate, 31);
    EXPECT_EQ(op.decay1_level, 15);
    EXPECT_EQ(op.release_rate, 15);
    EXPECT_EQ(op.output_level, 99);
    EXPECT_EQ(op.detune, 6);
  }
  EXPECT_EQ(patch.lfo.pitch_sensitivity, 7);
  EXPECT_EQ(patch.transpose, 48);
  // And it plays: some sound, none out of range.
  const std::vector<float> s = testing::RenderNote(patch, 60, 127, 0.2, 0.2);
  const double peak = testing::PeakAmplitude(s, 0, s.size());
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 1.0);
}

}  // namespace
}  // namespace opalwing::synthesis
