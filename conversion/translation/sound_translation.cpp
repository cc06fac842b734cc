#include "conversion/translation/sound_translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "conversion/translation/translation_tables.h"
#include "reporting/message_format.h"
#include "synthesis/frequency.h"
#include "synthesis/keyboard_scaling.h"
#include "synthesis/level_scale.h"
#include "synthesis/lfo.h"
#include "synthesis/voice_patch.h"
#include "synthesis/voice_sound.h"
#include "synthesis/waveform.h"
#include "voices/dx7_writing.h"

namespace opalwing {
namespace {

namespace syn = synthesis;

// The notes over which times, levels and ratios are matched: C1 to C6, an octave apart.
constexpr std::array<int, 6> kMatchedNotes{36, 48, 60, 72, 84, 96};
// The velocities over which velocity sensitivity is matched.
constexpr std::array<int, 6> kMatchedVelocities{16, 32, 64, 96, 112, 127};
constexpr std::size_t kLostVelocityAt = 2;   // velocity 64, where a lost sensitivity is said
// Level scaling is matched at every third note (the DX7 counts it in groups of three).
constexpr int kScalingFirstNote = 36;
constexpr int kScalingLastNote = 96;
constexpr int kScalingNoteStep = 3;
constexpr int kReferenceNote = 60;
constexpr int kReferenceVelocity = 127;   // the 4-operator curve's top is the nominal level
constexpr int kRates = 100;
constexpr int kRateScalings = 8;
constexpr int kTopFeedback = 7;
constexpr double kDecibelsADoubling = 6.0205999132796239;
constexpr double kCentsAnOctave = 1200.0;
// Attacks under a millisecond are heard alike, as a click: they are compared as 1 ms.
constexpr double kShortestSeconds = 1e-3;
// The DX7's fixed mode: 10^(coarse mod 4 + fine / 100) Hz, 1 Hz to 9772 Hz.
constexpr double kTopFixedHz = 9772.0;

// Differences worth a line in the change list.
constexpr double kListedCents = 1.0;
constexpr double kListedDecibels = 1.0;
constexpr double kListedTimeRatio = 1.15;
constexpr double kListedHarmonicDecibels = -20.0;
constexpr int kHarmonicsLooked = 8;

// DX7 operator index (0 = OP1) of 4-operator operator k in the algorithm's wiring:
// the DX9 translation's blocks 0-3 (OP6 to OP3), by storage index.
std::size_t Dx7OperatorOf(int algorithm, std::size_t k) {
  const auto& order = kOperatorOrderTable[static_cast<std::size_t>(algorithm)];
  for (std::size_t block = 0; block < kFourOpOperators; ++block) {
    if (voices::OperatorOfStorage(order[block]) == k) return kDx7Operators - 1 - block;
  }
  return kDx7Operators - 1;
}

// A DX7 voice of one sounding operator (OP1), a carrier, to ask the engine about.
syn::Patch TrialPatch(const voices::Dx7Operator& op) {
  voices::Dx7Voice voice;
  voice.operators[0] = op;
  voice.algorithm = 31;
  return syn::MakeDx7Patch(voice);
}

// What the DX7's envelope does at each rate, rate scaling and matched note: asked once.
struct Dx7EnvelopeTable {
  // [rate scaling][rate][note]
  std::array<std::array<std::array<double, kMatchedNotes.size()>, kRates>, kRateScalings> attack_seconds{};
  std::array<std::array<std::array<double, kMatchedNotes.size()>, kRates>, kRateScalings> fall{};
  std::array<double, kRates> level_decibels{};
};

Dx7EnvelopeTable MakeDx7EnvelopeTable() {
  Dx7EnvelopeTable table;
  voices::Dx7Operator op;
  op.output_level = 99;
  op.coarse = 1;
  for (int rs = 0; rs < kRateScalings; ++rs) {
    for (int rate = 0; rate < kRates; ++rate) {
      op.rate_scaling = rs;
      op.envelope.rates = {rate, rate, rate, rate};
      op.envelope.levels = {99, 0, 0, 0};
      const syn::Patch patch = TrialPatch(op);
      for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
        const syn::EnvelopeSound sound = syn::SoundOfOperator(patch, 0, kMatchedNotes[n], 100).envelope;
        table.attack_seconds[rs][rate][n] = sound.attack_seconds;
        table.fall[rs][rate][n] = sound.fall_decibels_per_second[0];
      }
    }
  }
  for (int level = 0; level < kRates; ++level) {
    op.envelope.levels = {level, level, level, level};
    table.level_decibels[level] = syn::SoundOfOperator(TrialPatch(op), 0, kReferenceNote, 100).envelope.level_decibels[0];
  }
  return table;
}

const Dx7EnvelopeTable& Dx7Envelopes() {
  static const Dx7EnvelopeTable table = MakeDx7EnvelopeTable();
  return table;
}

double SquaredLog(double a, double b) {
  const double d = std::log2(std::max(a, kShortestSeconds) / std::max(b, kShortestSeconds));
  return d * d;
}

// The 4-operator envelope at each matched note.
struct SourceEnvelope {
  std::array<syn::EnvelopeSound, kMatchedNotes.size()> at{};
};

// Stage 0 is the attack (by time), 1-3 decay 1, decay 2 and release (by speed).
struct RateFit {
  int rate = 0;
  double error = 0;   // sum of squared log2 ratios over the notes
};

RateFit FitRate(const SourceEnvelope& source, int rs, int stage) {
  const Dx7EnvelopeTable& table = Dx7Envelopes();
  RateFit best{0, std::numeric_limits<double>::infinity()};
  for (int rate = 0; rate < kRates; ++rate) {
    double error = 0;
    for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
      const syn::EnvelopeSound& s = source.at[n];
      error += stage == 0 ? SquaredLog(table.attack_seconds[rs][rate][n], s.attack_seconds)
                          : SquaredLog(table.fall[rs][rate][n], s.fall_decibels_per_second[stage - 1]);
    }
    if (error < best.error) best = {rate, error};
  }
  return best;
}

int NearestLevel(double decibels) {
  const auto& levels = Dx7Envelopes().level_decibels;
  int best = 0;
  for (int level = 1; level < kRates; ++level) {
    if (std::abs(levels[level] - decibels) < std::abs(levels[best] - decibels)) best = level;
  }
  return best;
}

// The time ratio (DX7 over 4-operator) furthest from 1 over the notes, for the list.
double WorstTimeRatio(const SourceEnvelope& source, int rs, int stage, int rate) {
  const Dx7EnvelopeTable& table = Dx7Envelopes();
  double worst = 1;
  for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
    const syn::EnvelopeSound& s = source.at[n];
    const double ratio = stage == 0 ? std::max(table.attack_seconds[rs][rate][n], kShortestSeconds) /
                                          std::max(s.attack_seconds, kShortestSeconds)
                                    : s.fall_decibels_per_second[stage - 1] / table.fall[rs][rate][n];
    if (std::abs(std::log2(ratio)) > std::abs(std::log2(worst))) worst = ratio;
  }
  return worst;
}

struct Translating {
  const voices::FourOperatorVoice& voice;
  SoundTarget target;
  syn::Patch source;
  voices::Dx7Voice out;
  VoiceChanges changes;

  void List(int op, std::string text) { changes.push_back({op, std::move(text)}); }
};

// Which stages move at all: a stage whose speed is 0 holds, which the DX7 does by
// levels (a rate 0 still moves there).
void TranslateEnvelope(Translating& t, std::size_t k, voices::Dx7Operator& op) {
  SourceEnvelope source;
  for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
    source.at[n] = syn::SoundOfOperator(t.source, k, kMatchedNotes[n], kReferenceVelocity).envelope;
  }
  const std::array<bool, 4> moves{true, source.at[2].fall_decibels_per_second[0] > 0,
                                  source.at[2].fall_decibels_per_second[1] > 0, true};
  int best_rs = 0;
  double best_error = std::numeric_limits<double>::infinity();
  for (int rs = 0; rs < kRateScalings; ++rs) {
    double error = 0;
    for (int stage = 0; stage < 4; ++stage) error += moves[stage] ? FitRate(source, rs, stage).error : 0;
    if (error < best_error) best_rs = rs, best_error = error;
  }
  op.rate_scaling = best_rs;
  static constexpr std::array<const char*, 4> kStageNames{"attack", "decay 1", "decay 2", "release"};
  for (int stage = 0; stage < 4; ++stage) {
    const int rate = moves[stage] ? FitRate(source, best_rs, stage).rate : 99;
    op.envelope.rates[stage] = rate;
    const double worst = moves[stage] ? WorstTimeRatio(source, best_rs, stage, rate) : 1;
    if (worst > kListedTimeRatio || worst < 1 / kListedTimeRatio) {
      t.List(static_cast<int>(k) + 1, FormatText("%s time x%.2f at worst across the keyboard", kStageNames[stage], worst));
    }
  }
  const syn::EnvelopeSound& middle = source.at[2];
  const int decay1 = moves[1] ? NearestLevel(middle.level_decibels[1]) : 99;
  const int decay2 = moves[2] ? NearestLevel(middle.level_decibels[2]) : decay1;
  op.envelope.levels = {99, decay1, decay2, NearestLevel(middle.level_decibels[3])};
}

double Dx7VelocityDecibels(int sensitivity, int velocity) {
  return syn::VelocityUnits(sensitivity, velocity) / syn::kUnitsPerDecibel;
}

// The DX7 sensitivity whose curve, moved by a constant (which the output level then
// takes up), lies nearest the 4-operator one.
void TranslateVelocity(Translating& t, std::size_t k, voices::Dx7Operator& op) {
  std::array<double, kMatchedVelocities.size()> source{};
  for (std::size_t v = 0; v < source.size(); ++v) {
    source[v] = syn::SoundOfOperator(t.source, k, kReferenceNote, kMatchedVelocities[v]).level_decibels;
  }
  int best = 0;
  double best_error = std::numeric_limits<double>::infinity();
  for (int s = 0; s < 8; ++s) {
    double mean = 0;
    for (std::size_t v = 0; v < source.size(); ++v) mean += source[v] - Dx7VelocityDecibels(s, kMatchedVelocities[v]);
    mean /= source.size();
    double error = 0;
    for (std::size_t v = 0; v < source.size(); ++v) {
      const double d = source[v] - Dx7VelocityDecibels(s, kMatchedVelocities[v]) - mean;
      error += d * d;
    }
    if (error < best_error - 1e-9) best = s, best_error = error;
  }
  op.velocity_sensitivity = best;
  if (t.target == SoundTarget::kDx9) {
    op.velocity_sensitivity = 0;
    const double lost = source[kLostVelocityAt] - source.back();
    if (std::abs(lost) > kListedDecibels) {
      t.List(static_cast<int>(k) + 1, FormatText("velocity sensitivity not kept: %.1f dB at velocity 64", lost));
    }
  }
}

// The right-hand curve, break point and depth nearest the 4-operator level scaling
// (taken as what it does to the level at each note, relative to C1).
void TranslateLevelScaling(const Translating& t, std::size_t k, voices::Dx7Operator& op) {
  std::array<double, (kScalingLastNote - kScalingFirstNote) / kScalingNoteStep + 1> source{};
  const double at_first = syn::SoundOfOperator(t.source, k, kScalingFirstNote, kReferenceVelocity).level_decibels;
  bool flat = true;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const int note = kScalingFirstNote + static_cast<int>(i) * kScalingNoteStep;
    source[i] = syn::SoundOfOperator(t.source, k, note, kReferenceVelocity).level_decibels - at_first;
    flat = flat && std::abs(source[i]) < 0.01;
  }
  const bool dx9 = t.target == SoundTarget::kDx9;
  op.break_point = dx9 ? voices::kFourOperatorScalingBreakPoint : 0;
  op.right_curve = dx9 ? voices::kFourOperatorScalingCurve : 0;
  if (flat) return;
  double best_error = std::numeric_limits<double>::infinity();
  syn::KeyboardScaling scaling;
  const int last_break_point = dx9 ? voices::kFourOperatorScalingBreakPoint
                                   : kScalingFirstNote + 24 - syn::kBreakPointNoteOffset;
  for (const auto curve : {syn::ScalingCurve::kMinusExponential, syn::ScalingCurve::kMinusLinear}) {
    if (dx9 && static_cast<int>(curve) != voices::kFourOperatorScalingCurve) continue;
    for (int break_point = op.break_point; break_point <= last_break_point; break_point += 3) {
      for (int depth = 0; depth < kRates; ++depth) {
        scaling.break_point = break_point;
        scaling.right_curve = curve;
        scaling.right_depth = depth;
        double error = 0;
        for (std::size_t i = 0; i < source.size(); ++i) {
          const int note = kScalingFirstNote + static_cast<int>(i) * kScalingNoteStep;
          const double d = source[i] - (syn::KeyboardLevelUnits(scaling, note) - syn::KeyboardLevelUnits(scaling, kScalingFirstNote)) /
                                           syn::kUnitsPerDecibel;
          error += d * d;
        }
        if (error < best_error) {
          best_error = error;
          op.break_point = break_point;
          op.right_curve = static_cast<int>(curve);
          op.right_depth = depth;
        }
      }
    }
  }
}

// The output level whose sound at the reference note and velocity 127 is nearest the
// target; louder than the DX7 reaches is listed.
void TranslateOutputLevel(Translating& t, std::size_t k, bool modulator, voices::Dx7Operator& op) {
  const double source = syn::SoundOfOperator(t.source, k, kReferenceNote, kReferenceVelocity).level_decibels;
  if (source <= syn::kSilenceDecibels) {
    op.output_level = 0;
    return;
  }
  const double correction =
      modulator ? syn::ModulatorDeviationDecibels(syn::PatchFamily::kFourOperator) -
                      syn::ModulatorDeviationDecibels(syn::PatchFamily::kDx7)
                : 0;
  const double target = source + correction;
  int best = 0;
  double best_gap = std::numeric_limits<double>::infinity();
  for (int level = 0; level < kRates; ++level) {
    op.output_level = level;
    const double gap = std::abs(
        syn::SoundOfOperator(TrialPatch(op), 0, kReferenceNote, kReferenceVelocity).level_decibels - target);
    if (gap < best_gap) best = level, best_gap = gap;
  }
  op.output_level = best;
  if (best_gap > kListedDecibels) {
    t.List(static_cast<int>(k) + 1, FormatText("%s %.1f dB short at its loudest", modulator ? "modulation" : "level", best_gap));
  }
}

double OctavesOfRatio(double a, double b) { return std::log2(a / b); }

// The ratio the chip plays, averaged in octaves over the matched notes.
double SourceRatioOctaves(const Translating& t, std::size_t k) {
  double sum = 0;
  for (const int note : kMatchedNotes) {
    sum += OctavesOfRatio(syn::SoundOfOperator(t.source, k, note, kReferenceVelocity).hz,
                          std::exp2(syn::NoteLog2Hz(note, t.source.transpose)));
  }
  return sum / kMatchedNotes.size();
}

// The coarse, fine and detune whose ratio (or fixed Hz) lies nearest target_octaves
// (log2 of the ratio, or of the Hz).
double FitFrequency(bool fixed, double target_octaves, voices::Dx7Operator& op) {
  syn::OperatorPatch trial;
  trial.fixed_frequency = fixed;
  double best_gap = std::numeric_limits<double>::infinity();
  voices::Dx7Operator best = op;
  const int coarse_count = fixed ? 4 : 32;
  for (int coarse = 0; coarse < coarse_count; ++coarse) {
    for (int fine = 0; fine < kRates; ++fine) {
      trial.coarse = coarse;
      trial.fine = fine;
      trial.detune = 7;
      const double plain = syn::OperatorLog2Hz(trial, 0.0);
      // Detune moves by a cent a step: only the nearest step is worth trying.
      const int detune = std::clamp(7 + static_cast<int>(std::lround((target_octaves - plain) * kCentsAnOctave)), 0, 14);
      trial.detune = detune;
      const double gap = std::abs(syn::OperatorLog2Hz(trial, 0.0) - target_octaves);
      if (gap < best_gap) {
        best_gap = gap;
        best.coarse = coarse;
        best.fine = fine;
        best.detune = detune;
      }
    }
  }
  op.coarse = best.coarse;
  op.fine = best.fine;
  op.detune = best.detune;
  op.oscillator_mode = fixed ? 1 : 0;
  return best_gap * kCentsAnOctave;
}

void TranslateFrequency(Translating& t, std::size_t k, voices::Dx7Operator& op) {
  const syn::OperatorSound sound = syn::SoundOfOperator(t.source, k, kReferenceNote, kReferenceVelocity);
  const int number = static_cast<int>(k) + 1;
  if (sound.fixed && t.target == SoundTarget::kDx9) {
    t.List(number, FormatText("fixed %.0f Hz played as a ratio: right at middle C only", sound.hz));
    const double cents = FitFrequency(false, std::log2(sound.hz) - syn::NoteLog2Hz(kReferenceNote, t.source.transpose), op);
    if (cents > kListedCents) t.List(number, FormatText("ratio %.1f cents away", cents));
    return;
  }
  if (sound.fixed) {
    const double hz = std::min(sound.hz, kTopFixedHz);
    if (sound.hz > kTopFixedHz) t.List(number, FormatText("fixed %.0f Hz beyond the DX7's 9772 Hz", sound.hz));
    const double cents = FitFrequency(true, std::log2(hz), op);
    if (cents > kListedCents) t.List(number, FormatText("fixed %.1f Hz %.1f cents away", hz, cents));
    return;
  }
  const double cents = FitFrequency(false, SourceRatioOctaves(t, k), op);
  if (cents > kListedCents) t.List(number, FormatText("ratio %.1f cents away", cents));
}

// Levels of harmonics 1-kHarmonicsLooked of a wave in dB under its strongest.
std::array<double, kHarmonicsLooked> HarmonicDecibels(syn::Waveform wave) {
  constexpr int kSamples = 256;
  std::array<double, kHarmonicsLooked> levels{};
  double strongest = 0;
  std::array<double, kHarmonicsLooked> magnitude{};
  for (int h = 1; h <= kHarmonicsLooked; ++h) {
    std::complex<double> sum = 0;
    for (int i = 0; i < kSamples; ++i) {
      const auto phase = static_cast<std::uint32_t>(static_cast<std::uint64_t>(i) << 24);
      sum += static_cast<double>(syn::WaveSample(wave, phase)) * std::polar(1.0, -2 * M_PI * h * i / kSamples);
    }
    magnitude[h - 1] = std::abs(sum);
    strongest = std::max(strongest, magnitude[h - 1]);
  }
  for (int h = 0; h < kHarmonicsLooked; ++h) levels[h] = 20 * std::log10(std::max(magnitude[h], 1e-12) / strongest);
  return levels;
}

void TranslateWaveform(Translating& t, std::size_t k) {
  const auto wave = static_cast<syn::Waveform>(t.source.four_operator.operators[k].waveform);
  if (wave == syn::Waveform::kW1) return;
  const auto levels = HarmonicDecibels(wave);
  std::string missing;
  for (int h = 2; h <= kHarmonicsLooked; ++h) {
    if (levels[h - 1] < kListedHarmonicDecibels) continue;
    if (!missing.empty()) missing += ", ";
    missing += std::to_string(h);
  }
  const int number = static_cast<int>(static_cast<syn::Waveform>(wave)) + 1;
  t.List(static_cast<int>(k) + 1, missing.empty() ? FormatText("W%d kept as a sine", number)
                                                  : FormatText("W%d kept as a sine: harmonics %s missing", number,
                                                               missing.c_str()));
}

void TranslateOperators(Translating& t) {
  const int carriers = static_cast<int>(t.source.algorithm.carriers);
  for (std::size_t k = 0; k < kFourOpOperators; ++k) {
    voices::Dx7Operator& op = t.out.operators[Dx7OperatorOf(t.voice.algorithm, k)];
    TranslateEnvelope(t, k, op);
    TranslateLevelScaling(t, k, op);
    TranslateVelocity(t, k, op);
    TranslateOutputLevel(t, k, ((carriers >> k) & 1) == 0, op);
    TranslateFrequency(t, k, op);
    TranslateWaveform(t, k);
  }
}

template <typename Measure>
int NearestSetting(double target, Measure measure) {
  int best = 0;
  for (int value = 1; value < kRates; ++value) {
    if (std::abs(measure(value) - target) < std::abs(measure(best) - target)) best = value;
  }
  return best;
}

syn::LfoSound Dx7Lfo(int speed, int delay, int pitch_depth, int pitch_sensitivity, int amp_depth) {
  syn::Patch patch = TrialPatch({});
  patch.lfo.speed = speed;
  patch.lfo.delay = delay;
  patch.lfo.pitch_depth = pitch_depth;
  patch.lfo.pitch_sensitivity = pitch_sensitivity;
  patch.lfo.amp_depth = amp_depth;
  return syn::SoundOfLfo(patch);
}

// Vibrato: the sensitivity and depth nearest in cents, the least sensitivity first.
void TranslateVibrato(Translating& t, double cents) {
  double best_gap = std::numeric_limits<double>::infinity();
  for (int pms = 0; pms < 8 && best_gap > 0.5; ++pms) {
    const int depth = NearestSetting(cents, [&](int d) { return Dx7Lfo(0, 0, d, pms, 0).vibrato_cents; });
    const double gap = std::abs(Dx7Lfo(0, 0, depth, pms, 0).vibrato_cents - cents);
    if (gap < best_gap - 1e-9) {
      best_gap = gap;
      t.out.pitch_mod_sensitivity = pms;
      t.out.pitch_mod_depth = depth;
    }
  }
  if (best_gap > kListedCents) t.List(0, FormatText("vibrato %.1f cents away", best_gap));
}

// Tremolo: the 4-operator operators that take it share one depth in dB; the DX7's
// sensitivity and depth nearest it.
void TranslateTremolo(Translating& t, double share) {
  const auto& ops = t.source.four_operator.operators;
  const double decibels = share * syn::TremoloDecibels(syn::PatchFamily::kFourOperator, t.voice.amp_mod_sensitivity);
  if (decibels <= 0) return;
  double best_gap = std::numeric_limits<double>::infinity();
  int best_ams = 0;
  for (int ams = 1; ams < 4; ++ams) {
    const double full = syn::TremoloDecibels(syn::PatchFamily::kDx7, ams);
    const int depth = NearestSetting(decibels, [&](int d) { return Dx7Lfo(0, 0, 0, 0, d).amp_share * full; });
    const double gap = std::abs(Dx7Lfo(0, 0, 0, 0, depth).amp_share * full - decibels);
    if (gap < best_gap - 1e-9) best_gap = gap, best_ams = ams, t.out.amp_mod_depth = depth;
  }
  for (std::size_t k = 0; k < kFourOpOperators; ++k) {
    if (ops[k].amp_mod_enable != 0) t.out.operators[Dx7OperatorOf(t.voice.algorithm, k)].amp_mod_sensitivity = best_ams;
  }
  if (best_gap > kListedDecibels) t.List(0, FormatText("tremolo %.1f dB kept as %.1f dB", decibels, decibels - best_gap));
}

void TranslateLfo(Translating& t) {
  const syn::LfoSound lfo = syn::SoundOfLfo(t.source);
  t.out.lfo_speed = NearestSetting(std::log2(std::max(lfo.hz, 1e-3)),
                                   [](int s) { return std::log2(std::max(Dx7Lfo(s, 0, 0, 0, 0).hz, 1e-3)); });
  t.out.lfo_delay = NearestSetting(lfo.full_depth_seconds, [](int d) { return Dx7Lfo(0, d, 0, 0, 0).full_depth_seconds; });
  t.out.lfo_wave = static_cast<int>(static_cast<voices::LfoWave>(t.voice.lfo_wave));
  t.out.lfo_sync = t.voice.lfo_sync && t.target == SoundTarget::kDx7 ? 1 : 0;
  if (t.voice.lfo_sync && t.target == SoundTarget::kDx9) t.List(0, "LFO sync not kept");
  TranslateVibrato(t, lfo.vibrato_cents);
  TranslateTremolo(t, lfo.amp_share);
}

// Feedback in whole steps of a doubling, corrected by the families' difference.
void TranslateFeedback(Translating& t) {
  if (t.voice.feedback == 0) return;
  const double steps = (syn::FeedbackDeviationDecibels(syn::PatchFamily::kFourOperator) -
                        syn::FeedbackDeviationDecibels(syn::PatchFamily::kDx7)) /
                       kDecibelsADoubling;
  const int wanted = t.voice.feedback + static_cast<int>(std::lround(steps));
  t.out.feedback = std::clamp(wanted, 0, kTopFeedback);
  if (wanted > kTopFeedback) {
    t.List(0, FormatText("feedback %.1f dB short", (wanted - kTopFeedback) * kDecibelsADoubling));
  }
}

// The pitch envelope as the player plays the DX21's; a DX9 has none.
void TranslatePitchEnvelope(Translating& t) {
  const bool held = t.voice.pitch_envelope.Held();
  if (held && t.target == SoundTarget::kDx9) t.List(0, "pitch envelope not kept");
  for (std::size_t i = 0; i < 4; ++i) {
    if (t.target == SoundTarget::kDx9) {
      t.out.pitch_envelope.rates[i] = 99;
      t.out.pitch_envelope.levels[i] = voices::kPitchLevelNoChange;
      continue;
    }
    t.out.pitch_envelope.rates[i] = static_cast<int>(t.source.pitch_envelope.rates[i]);
    t.out.pitch_envelope.levels[i] = static_cast<int>(t.source.pitch_envelope.levels[i]);
  }
}

}  // namespace

SoundTranslation TranslateBySound(const voices::FourOperatorVoice& voice, SoundTarget target) {
  Translating t{voice, target, syn::MakeFourOperatorPatch(voice), {}, {}};
  t.out.algorithm = kAlgorithmTable[static_cast<std::size_t>(static_cast<int>(voice.algorithm))];
  // The chips start every operator's phase at key on.
  t.out.key_sync = 1;
  t.out.transpose = voice.transpose;
  t.out.name = voice.name;
  for (voices::Dx7Operator& op : t.out.operators) op.detune = 7;
  TranslateOperators(t);
  TranslateFeedback(t);
  TranslateLfo(t);
  TranslatePitchEnvelope(t);
  std::stable_sort(t.changes.begin(), t.changes.end(),
                   [](const VoiceChange& a, const VoiceChange& b) { return a.op < b.op; });
  return {t.out, t.changes};
}

void TranslateBankVoiceBySound(FourOpBankRecord source, Dx7BankRecord target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  voices::WriteDx7BankVoice(TranslateBySound(voices::ReadFourOperatorBankVoice(source)).voice, target);
}

void TranslateSingleVoiceBySound(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                                 Dx7SingleRecord target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  voices::WriteDx7SingleVoice(TranslateBySound(voices::ReadFourOperatorSingleVoice(source, additional)).voice, target);
}

void TranslateBankVoiceForDx9(FourOpBankRecord source, unsigned name_number, Dx7BankRecord target) {
  voices::Dx7Voice voice = TranslateBySound(voices::ReadFourOperatorBankVoice(source), SoundTarget::kDx9).voice;
  WriteDx9VoiceName(name_number, voice.name);
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  voices::WriteDx7BankVoice(voice, target);
}

void TranslateSingleVoiceForDx9(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                                Dx7SingleRecord target) {
  voices::Dx7Voice voice =
      TranslateBySound(voices::ReadFourOperatorSingleVoice(source, additional), SoundTarget::kDx9).voice;
  // Every single voice is named DX9. 1, as the DX9 translation names it.
  WriteDx9VoiceName(1, voice.name);
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  voices::WriteDx7SingleVoice(voice, target);
}

}  // namespace opalwing
