// The translation by sound, parameter by parameter: a made 4-operator voice, what its
// value means on the 4-operator instrument (a literal figure from the chips' published
// tables and the TX81Z's measured behaviour, worked out beside each case), and what
// the DX7 voice made of it means on the DX7, asked of the DX7 engine.
#include "conversion/translation/sound_translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "synthesis/voice_patch.h"
#include "synthesis/voice_sound.h"

namespace opalwing {
namespace {

namespace syn = synthesis;

// OP1 alone sounding, algorithm 1 (OP1 the one carrier, its modulators silent) unless
// said.
voices::FourOperatorVoice LoneCarrier() {
  voices::FourOperatorVoice voice;
  voice.algorithm = 0;
  voice.tx81z_additions = true;
  for (auto& op : voice.operators) op.output_level = 0;
  voice.operators[0].output_level = 99;
  voice.lfo_speed = 0;
  return voice;
}

struct Result {
  SoundTranslation translation;
  syn::Patch patch;
  std::size_t op = 0;   // the DX7 operator that OP1 became
};

// The DX7 operator that holds 4-operator OP1: the one that sounds.
Result Translate(const voices::FourOperatorVoice& voice, std::size_t sounding = 0) {
  Result r{TranslateBySound(voice), {}, 0};
  r.patch = syn::MakeDx7Patch(r.translation.voice);
  std::size_t found = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    if (r.translation.voice.operators[k].output_level != 0) {
      if (found == sounding) r.op = k;
      ++found;
    }
  }
  return r;
}

syn::OperatorSound Dx7Sound(const Result& r, int note, int velocity = 127) {
  return syn::SoundOfOperator(r.patch, r.op, note, velocity);
}

bool Lists(const Result& r, const std::string& text) {
  for (const VoiceChange& change : r.translation.changes) {
    if (FormatVoiceChange(change) == text) return true;
  }
  return false;
}

std::string Listed(const Result& r) {
  std::string all;
  for (const VoiceChange& change : r.translation.changes) all += FormatVoiceChange(change) + "\n";
  return all;
}

// Times of a 40 dB fall: the chips' rate-4 fall takes 110.21 s over 96 dB, each four
// chip rates twice as fast, the steps between 5/4, 6/4, 7/4; attack and decay rates
// count twice, release four times plus 2; the key code (note - 13) / 3 shifted down by
// 3 - rate scaling is added.
struct FallCase {
  const char* stage;
  int rate, rate_scaling, note;
  double seconds;      // on the 4-operator instrument
  double tolerance;    // ratio the DX7 result may be off
  int transpose = 24;  // both families scale rates by the key after it
};

TEST(SoundTranslationEnvelope, FallsTakeTheInstrumentsTimes) {
  const FallCase cases[] = {
      // D1R 10, RS 0, note 60: chip rate 20 + (15 >> 3) = 21, 0.871 * 5/4 * 2^4 = 17.4 dB/s.
      {"decay 1", 10, 0, 60, 2.30, 1.12},
      // D1R 20 at note 60: chip rate 41, 0.871 * 5/4 * 2^9 = 557 dB/s.
      {"decay 1", 20, 0, 60, 0.0718, 1.12},
      // RR 4: chip rate 18 + 1 = 19, 0.871 * 7/4 * 2^3 = 12.2 dB/s.
      {"release", 4, 0, 60, 3.28, 1.12},
      // RR 8: chip rate 35, 0.871 * 7/4 * 2^7 = 195 dB/s.
      {"release", 8, 0, 60, 0.205, 1.12},
      // D1R 10, RS 3: key codes 7, 15 and 27 added whole: chip rates 27, 35, 47, 20 chip
      // steps (32 times as fast) from note 36 to 96. The DX7's deepest rate scaling (7)
      // adds 4 steps at note 36 and 21 at 96, 17 in all: the ends stay 1.5 steps (x1.3)
      // apart at best.
      {"decay 1", 10, 3, 36, 0.820, 1.35},
      {"decay 1", 10, 3, 60, 0.205, 1.2},
      {"decay 1", 10, 3, 96, 0.0256, 1.45},
      // An octave up, note 60 plays key 72: key code 19, chip rate 39, 0.871 * 7/4 * 2^8
      // = 390 dB/s; at note 36 key 48, key code 11, chip rate 31, 0.871 * 7/4 * 2^6 = 97.6 dB/s.
      {"decay 1", 10, 3, 60, 0.1026, 1.2, 36},
      {"decay 1", 10, 3, 36, 0.410, 1.35, 36},
      // An octave down, RS 1: note 60 plays key 48, key code 11 >> 2 = 2, chip rate 22,
      // 0.871 * 6/4 * 2^4 = 20.9 dB/s.
      {"decay 1", 10, 1, 60, 1.914, 1.12, 12},
  };
  for (const FallCase& c : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.transpose = c.transpose;
    auto& op = voice.operators[0];
    op.rate_scaling = c.rate_scaling;
    const bool release = std::string(c.stage) == "release";
    if (release) {
      op.release_rate = c.rate;
    } else {
      op.decay1_rate = c.rate;
      op.decay1_level = 0;
    }
    const Result r = Translate(voice);
    const syn::EnvelopeSound dx7 = Dx7Sound(r, c.note).envelope;
    const double seconds = 40.0 / dx7.fall_decibels_per_second[release ? 2 : 0];
    EXPECT_LT(std::abs(std::log(seconds / c.seconds)), std::log(c.tolerance))
        << c.stage << " " << c.rate << " RS " << c.rate_scaling << " note " << c.note << " transpose " << c.transpose
        << ": " << seconds << " s";
  }
}

// Attack to 3 dB under full: the measured TX81Z times.
TEST(SoundTranslationEnvelope, AttacksTakeTheInstrumentsTimes) {
  const std::pair<int, double> cases[] = {{10, 0.296}, {15, 0.0511}, {20, 0.0091}};
  for (const auto& [rate, seconds] : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.operators[0].attack_rate = rate;
    const Result r = Translate(voice);
    const double dx7 = Dx7Sound(r, 60).envelope.attack_seconds;
    EXPECT_LT(std::abs(std::log(dx7 / seconds)), std::log(1.2)) << "AR " << rate << ": " << dx7 << " s";
  }
}

// Decay 1 level: 3 dB a step under full (level 15); a DX7 level is 0.75 dB a step.
TEST(SoundTranslationEnvelope, DecayLevelsAreTheSameDecibels) {
  const std::pair<int, double> cases[] = {{14, -3.0}, {12, -9.0}, {5, -30.0}};
  for (const auto& [level, decibels] : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.operators[0].decay1_rate = 10;
    voice.operators[0].decay1_level = level;
    voice.operators[0].decay2_rate = 0;
    const Result r = Translate(voice);
    const syn::EnvelopeSound dx7 = Dx7Sound(r, 60).envelope;
    EXPECT_NEAR(dx7.level_decibels[1], decibels, 0.4) << "D1L " << level;
    // Without a decay 2 the level holds where decay 1 left it.
    EXPECT_NEAR(dx7.level_decibels[2], decibels, 0.4) << "D1L " << level;
  }
}

// Output levels 20-99 are 0.7526 dB a step on both; the TX81Z's firmware lowers every
// carrier of algorithm 8 by 16 total-level steps (12.04 dB), of algorithm 5 by 8.
TEST(SoundTranslationLevel, CarriersKeepTheirDecibels) {
  const struct {
    int algorithm, output_level;
    double decibels;
  } cases[] = {{7, 90, -9 * 0.7526 - 12.04}, {7, 60, -39 * 0.7526 - 12.04}, {4, 99, -6.02}, {0, 75, -24 * 0.7526}};
  for (const auto& c : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.algorithm = c.algorithm;
    voice.operators[0].output_level = c.output_level;
    const Result r = Translate(voice);
    EXPECT_NEAR(Dx7Sound(r, 60).level_decibels, c.decibels, 0.4) << "algorithm " << c.algorithm + 1;
  }
}

// A modulator at full output moves its carrier's phase +-4 cycles on the chips and +-2
// on the DX7: the DX7 modulator must stand 6.02 dB higher for the same deviation.
TEST(SoundTranslationLevel, ModulatorsKeepTheirPhaseDeviation) {
  const std::pair<int, double> cases[] = {{64, 4 * std::pow(10, -35 * 0.7526 / 20)},
                                          {80, 4 * std::pow(10, -19 * 0.7526 / 20)},
                                          {90, 4 * std::pow(10, -9 * 0.7526 / 20)}};
  for (const auto& [level, cycles] : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.algorithm = 0;   // 4 > 3 > 2 > 1
    voice.operators[1].output_level = level;
    const Result r = Translate(voice, 1);
    const double dx7_cycles = 2 * std::pow(10, Dx7Sound(r, 60).level_decibels / 20);
    EXPECT_NEAR(dx7_cycles, cycles, cycles * 0.05) << "OUT " << level;
  }
}

// Velocity: the TX81Z's KVS 7 under velocity 127 at 100, 64 and 32: -5.3, -15.8, -29.4 dB.
TEST(SoundTranslationLevel, VelocityFollowsTheInstrumentsCurve) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.operators[0].velocity_sensitivity = 7;
  const Result r = Translate(voice);
  const double top = Dx7Sound(r, 60, 127).level_decibels;
  const std::pair<int, double> cases[] = {{100, -5.3}, {64, -15.8}, {32, -29.4}};
  for (const auto& [velocity, decibels] : cases) {
    EXPECT_NEAR(Dx7Sound(r, 60, velocity).level_decibels - top, decibels, 2.0) << "velocity " << velocity;
  }
  EXPECT_NEAR(top, 0.0, 0.8);
}

// Level scaling 99 on the TX81Z: -0.8, -5.3, -24.8 and -49.9 dB at keys 36, 60, 84, 96;
// transposed an octave up, the notes an octave under them play those keys.
TEST(SoundTranslationLevel, LevelScalingFollowsTheInstrumentsCurve) {
  const struct {
    int transpose, note;
    double decibels;
  } cases[] = {{24, 36, -0.8}, {24, 60, -5.3}, {24, 84, -24.8}, {24, 96, -49.9},
               {36, 48, -5.3}, {36, 72, -24.8}, {36, 84, -49.9}};
  for (const auto& c : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.transpose = c.transpose;
    voice.operators[0].level_scaling = 99;
    const Result r = Translate(voice);
    EXPECT_NEAR(Dx7Sound(r, c.note).level_decibels, c.decibels, 2.5) << "note " << c.note << " transpose " << c.transpose;
  }
}

// Ratios as the chip makes them: coarse 1 (0.71 on the panel) is 0.5 * 2^(384/768),
// -600.0 cents; coarse 4 fine 3 is 1 + 3/16, 297.5 cents; coarse 9 (2.82) 2 * 2^(384/768),
// 1800 cents.
TEST(SoundTranslationFrequency, RatiosAreTheChipsToTheCent) {
  const struct {
    int frequency, fine;
    double cents;
  } cases[] = {{1, 0, -600.0}, {4, 3, 297.5}, {9, 0, 1800.0}, {4, 0, 0.0}};
  // A ratio between two fine steps takes detune up; the DX7's detune step shrinks as the
  // note rises (2.5 cents at C1, 0.7 at C6), so such a ratio is right near middle C and
  // drifts by up to 3.2 cents at the ends of the matched keyboard.
  const std::pair<int, double> notes[] = {{60, 1.0}, {69, 1.5}, {36, 3.5}, {96, 3.5}};
  for (const auto& c : cases) {
    voices::FourOperatorVoice voice = LoneCarrier();
    voice.operators[0].frequency = c.frequency;
    voice.operators[0].fine = c.fine;
    const Result r = Translate(voice);
    for (const auto& [note, cents] : notes) {
      const double played = 1200 * std::log2(Dx7Sound(r, note).hz / 440.0) - 100.0 * (note - 69);
      EXPECT_NEAR(played, c.cents, cents) << "frequency " << c.frequency << " fine " << c.fine << " note " << note;
    }
  }
}

// Fixed frequencies: (16 * upper four bits + fine) Hz << range. 64 Hz << 3 = 512 Hz;
// 255 Hz << 7 = 32640 Hz, beyond the DX7's reach.
TEST(SoundTranslationFrequency, FixedFrequenciesGoToTheDx7sFixedMode) {
  voices::FourOperatorVoice voice = LoneCarrier();
  auto& op = voice.operators[0];
  op.fixed_frequency = true;
  op.frequency = 16;
  op.fixed_range = 3;
  Result r = Translate(voice);
  EXPECT_TRUE(Dx7Sound(r, 40).fixed);
  EXPECT_NEAR(1200 * std::log2(Dx7Sound(r, 40).hz / 512.0), 0.0, 1.5);
  op.frequency = 60;
  op.fine = 15;
  op.fixed_range = 7;
  r = Translate(voice);
  EXPECT_NEAR(Dx7Sound(r, 40).hz, 9772.0, 10.0);
  EXPECT_TRUE(Lists(r, "OP1: fixed 32640 Hz beyond the DX7's 9772 Hz")) << Listed(r);
}

// Detune +3 adds 3, 7 and 20 steps of 0.0533 Hz (3579545 / 64 / 2^20) at key codes 7,
// 15 and 27: 0.160 Hz at C1 (65.41 Hz), 4.23 cents; 0.373 Hz at middle C (261.63 Hz),
// 2.47 cents; 1.067 Hz at C6 (2093 Hz), 0.88 cents. The DX7's detune step falls with
// pitch too (2.0 cents at C2, 1.2 at middle C, 0.5 at C7): two of its steps stay
// within half a cent of the chip's three at every one of these notes.
TEST(SoundTranslationFrequency, DetuneKeepsItsCentsAcrossTheKeyboard) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.operators[0].detune = 6;   // +3
  const Result r = Translate(voice);
  EXPECT_NEAR(1200 * std::log2(Dx7Sound(r, 60).hz / 261.626), 2.47, 0.5);
  EXPECT_NEAR(1200 * std::log2(Dx7Sound(r, 36).hz / 65.406), 4.23, 0.5);
  EXPECT_NEAR(1200 * std::log2(Dx7Sound(r, 96).hz / 2093.0), 0.88, 0.5);
}

// EG shift 1 on OP2 halves its envelope's reach, 95.6 to 47.8 dB, and so the speed of
// every fall: D1R 10 at middle C falls 17.4 dB/s unshifted (as above), 8.71 shifted.
TEST(SoundTranslationEnvelope, EgShiftKeepsTheFloorAndTheSpeed) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.algorithm = 7;   // OP2 a carrier too
  voice.operators[0].output_level = 0;
  auto& op = voice.operators[1];
  op.output_level = 99;
  op.eg_shift = 1;
  op.decay1_rate = 10;
  op.decay1_level = 0;
  const Result r = Translate(voice);
  const syn::EnvelopeSound dx7 = Dx7Sound(r, 60).envelope;
  EXPECT_NEAR(dx7.level_decibels[1], -47.8, 1.0);
  EXPECT_LT(std::abs(std::log(dx7.fall_decibels_per_second[0] / 8.71)), std::log(1.12)) << dx7.fall_decibels_per_second[0];
}

// The DX21's pitch envelope plays on the DX7 as the player plays the DX21's.
TEST(SoundTranslationModulation, TheDx21PitchEnvelopePlaysTheSame) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.pitch_envelope.rates = {40, 60, 70};
  voice.pitch_envelope.levels = {70, 40, 50};
  const syn::Patch original = syn::MakeFourOperatorPatch(voice);
  const syn::Patch dx7 = syn::MakeDx7Patch(TranslateBySound(voice).voice);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(static_cast<int>(dx7.pitch_envelope.rates[i]), static_cast<int>(original.pitch_envelope.rates[i])) << i;
    EXPECT_EQ(static_cast<int>(dx7.pitch_envelope.levels[i]), static_cast<int>(original.pitch_envelope.levels[i])) << i;
  }
  EXPECT_NE(static_cast<int>(dx7.pitch_envelope.levels[0]), 50) << "not flat";
}

// LFO: the TX81Z's speeds 30 and 70 are 5.1 and 26.5 Hz; AMS 3 with AMD 50 is a tremolo
// of 11.7 dB; PMS 3 at PMD 99 a vibrato of 21.8 cents either way; delay 25 reaches half
// depth after 0.38 s.
TEST(SoundTranslationModulation, LfoKeepsItsHzDepthsAndDelay) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.lfo_speed = 30;
  voice.pitch_mod_depth = 99;
  voice.pitch_mod_sensitivity = 3;
  voice.amp_mod_depth = 50;
  voice.amp_mod_sensitivity = 3;
  voice.operators[0].amp_mod_enable = 1;
  voice.lfo_delay = 25;
  voice.lfo_sync = true;
  voice.lfo_wave = voices::LfoWave::kSquare;
  Result r = Translate(voice);
  syn::LfoSound lfo = syn::SoundOfLfo(r.patch);
  EXPECT_NEAR(lfo.hz, 5.1, 5.1 * 0.05);
  EXPECT_NEAR(lfo.vibrato_cents, 21.8, 1.0);
  const int ams = r.translation.voice.operators[r.op].amp_mod_sensitivity;
  EXPECT_NEAR(lfo.amp_share * syn::TremoloDecibels(syn::PatchFamily::kDx7, ams), 11.7, 0.6);
  EXPECT_NEAR(lfo.full_depth_seconds, 0.38 * 4 / 3, 0.15);
  EXPECT_EQ(r.translation.voice.lfo_sync, 1);
  EXPECT_EQ(r.translation.voice.lfo_wave, static_cast<int>(voices::LfoWave::kSquare));
  voice.lfo_speed = 70;
  r = Translate(voice);
  EXPECT_NEAR(syn::SoundOfLfo(r.patch).hz, 26.5, 26.5 * 0.05);
}

// Feedback 7 swings the chip's phase +-2 cycles, the DX7's at most +-1.
TEST(SoundTranslationModulation, FeedbackKeepsItsSwingWhereTheDx7ReachesIt) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.feedback = 5;
  EXPECT_EQ(Translate(voice).translation.voice.feedback, 6);
  voice.feedback = 7;
  const Result r = Translate(voice);
  EXPECT_EQ(r.translation.voice.feedback, 7);
  EXPECT_TRUE(Lists(r, "feedback 6.0 dB short")) << Listed(r);
}

// W2 is sin * |sin|: 8/(3 pi) sin x - 8/(15 pi) sin 3x + ..., its third harmonic 14 dB
// under the first, the fifth 31 dB under.
TEST(SoundTranslationWaveform, AWaveKeptAsASineNamesTheHarmonicsItLoses) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.operators[0].waveform = voices::Waveform::kW2;
  const Result r = Translate(voice);
  EXPECT_TRUE(Lists(r, "OP1: W2 kept as a sine: harmonics 3 missing")) << Listed(r);
}

TEST(SoundTranslationVoice, AlgorithmWiringNameAndTransposeStay) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.algorithm = 4;   // 4 > 3, 2 > 1: DX7 algorithm 5
  voice.transpose = 31;
  const std::string name = "Brass  One";
  std::copy(name.begin(), name.end(), voice.name.begin());
  for (auto& op : voice.operators) op.output_level = 99;
  const SoundTranslation t = TranslateBySound(voice);
  EXPECT_EQ(t.voice.algorithm, 4);
  EXPECT_EQ(t.voice.transpose, 31);
  EXPECT_EQ(std::string(t.voice.name.begin(), t.voice.name.end()), name);
  // OP1 and OP2 of the DX7 are spare and silent.
  EXPECT_EQ(t.voice.operators[0].output_level, 0);
  EXPECT_EQ(t.voice.operators[1].output_level, 0);
}

// For a DX9: what it has no place for is left out and said, by how much; what it
// holds is translated as for the DX7.
TEST(SoundTranslationDx9, KeepsWithinWhatADx9Holds) {
  voices::FourOperatorVoice voice = LoneCarrier();
  auto& op = voice.operators[0];
  op.velocity_sensitivity = 7;
  op.decay1_rate = 10;
  op.decay1_level = 0;
  voice.lfo_sync = true;
  voice.pitch_envelope.rates = {50, 50, 50};
  voice.pitch_envelope.levels = {60, 40, 50};
  const SoundTranslation t = TranslateBySound(voice, SoundTarget::kDx9);
  const voices::Dx7Operator& out = t.voice.operators[2];   // OP1 in algorithm 1: DX7 OP3
  EXPECT_EQ(out.velocity_sensitivity, 0);
  EXPECT_EQ(t.voice.lfo_sync, 0);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(t.voice.pitch_envelope.levels[n], 50);
  const auto said = [&](const std::string& text) {
    return std::any_of(t.changes.begin(), t.changes.end(),
                       [&](const VoiceChange& c) { return FormatVoiceChange(c) == text; });
  };
  // KVS 7 is 15.8 dB under velocity 127 at velocity 64 on the TX81Z (our 4-operator
  // curve holds it within 0.8 dB).
  double lost = 0;
  const bool velocity_said = std::any_of(t.changes.begin(), t.changes.end(), [&](const VoiceChange& c) {
    return std::sscanf(FormatVoiceChange(c).c_str(), "OP1: velocity sensitivity not kept: %lf dB at velocity 64", &lost) == 1;
  });
  EXPECT_TRUE(velocity_said);
  EXPECT_NEAR(lost, -15.8, 0.8);
  EXPECT_TRUE(said("LFO sync not kept"));
  EXPECT_TRUE(said("pitch envelope not kept"));
  // The decay keeps its time: D1R 10 at note 60 falls 40 dB in 2.30 s (as above).
  const syn::Patch patch = syn::MakeDx7Patch(t.voice);
  const double seconds = 40.0 / syn::SoundOfOperator(patch, 2, 60, 127).envelope.fall_decibels_per_second[0];
  EXPECT_LT(std::abs(std::log(seconds / 2.30)), std::log(1.12)) << seconds;
}

// A fixed 512 Hz on a DX9, which has no fixed mode, is the ratio that plays 512 Hz at
// middle C (261.63 Hz): 1.957, 1162 cents.
TEST(SoundTranslationDx9, AFixedFrequencyBecomesTheRatioOfMiddleC) {
  voices::FourOperatorVoice voice = LoneCarrier();
  voice.operators[0].fixed_frequency = true;
  voice.operators[0].frequency = 16;
  voice.operators[0].fixed_range = 3;
  const SoundTranslation t = TranslateBySound(voice, SoundTarget::kDx9);
  const syn::OperatorSound sound = syn::SoundOfOperator(syn::MakeDx7Patch(t.voice), 2, 60, 127);
  EXPECT_FALSE(sound.fixed);
  EXPECT_NEAR(1200 * std::log2(sound.hz / 261.63), 1162.4, 1.5);
  EXPECT_EQ(FormatVoiceChange(t.changes.at(0)), "OP1: fixed 512 Hz played as a ratio: right at middle C only");
}

}  // namespace
}  // namespace opalwing
