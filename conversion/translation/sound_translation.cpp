#include "conversion/translation/sound_translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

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
// Level scaling is matched every half octave.
constexpr int kScalingFirstNote = 36;
constexpr int kScalingLastNote = 96;
constexpr int kScalingNoteStep = 6;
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
// Detune reaches 7 steps either way, 17 cents at C1 and fewer above: 18 cents is beyond
// what detune can take up at any matched note.
constexpr double kDetuneReachOctaves = 18.0 / 1200;

// Differences worth a line in the change list.
constexpr double kListedCents = 1.0;
constexpr double kListedDecibels = 1.0;
constexpr double kListedTimeRatio = 1.3;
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

// A DX7 voice of one sounding operator (OP1), a carrier, to ask the engine about, at
// the transpose of the voice being made: rate and level scaling follow the key after it.
syn::Patch TrialPatch(const voices::Dx7Operator& op, int transpose) {
  voices::Dx7Voice voice;
  voice.operators[0] = op;
  voice.algorithm = 31;
  voice.transpose = transpose;
  return syn::MakeDx7Patch(voice);
}

// A table asked of the DX7 engine once for each transpose a voice uses, when it is first
// needed.
template <typename Table>
const Table& OncePerTranspose(int transpose, std::unique_ptr<Table> (*make)(int)) {
  static std::mutex mutex;
  static std::array<std::unique_ptr<Table>, decltype(voices::Dx7Voice::transpose)::kMax + 1> tables;
  const auto at = static_cast<std::size_t>(std::clamp(transpose, 0, static_cast<int>(tables.size()) - 1));
  const std::lock_guard lock(mutex);
  if (!tables[at]) tables[at] = make(static_cast<int>(at));
  return *tables[at];
}

// What the DX7's envelope does at each rate, rate scaling and matched note: asked once.
// Times and speeds are kept as log2, as they are compared in ratio.
struct Dx7EnvelopeTable {
  // [rate scaling][rate][note]
  std::array<std::array<std::array<double, kMatchedNotes.size()>, kRates>, kRateScalings> attack_log2{};
  std::array<std::array<std::array<double, kMatchedNotes.size()>, kRates>, kRateScalings> fall_log2{};
  std::array<double, kRates> level_decibels{};
};

// log2 of a time or speed; a time under kShortestSeconds (or a speed of 0) counts as that.
double Log2Of(double value) { return std::log2(std::max(value, kShortestSeconds)); }

std::unique_ptr<Dx7EnvelopeTable> MakeDx7EnvelopeTable(int transpose) {
  auto made = std::make_unique<Dx7EnvelopeTable>();
  Dx7EnvelopeTable& table = *made;
  voices::Dx7Operator op;
  op.output_level = 99;
  op.coarse = 1;
  for (int rs = 0; rs < kRateScalings; ++rs) {
    for (int rate = 0; rate < kRates; ++rate) {
      op.rate_scaling = rs;
      op.envelope.rates = {rate, rate, rate, rate};
      op.envelope.levels = {99, 0, 0, 0};
      const syn::Patch patch = TrialPatch(op, transpose);
      for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
        const syn::EnvelopeSound sound = syn::SoundOfOperator(patch, 0, kMatchedNotes[n], 100).envelope;
        table.attack_log2[rs][rate][n] = Log2Of(sound.attack_seconds);
        table.fall_log2[rs][rate][n] = Log2Of(sound.fall_decibels_per_second[0]);
      }
    }
  }
  for (int level = 0; level < kRates; ++level) {
    op.envelope.levels = {level, level, level, level};
    table.level_decibels[level] =
        syn::SoundOfOperator(TrialPatch(op, transpose), 0, kReferenceNote, 100).envelope.level_decibels[0];
  }
  return made;
}

const Dx7EnvelopeTable& Dx7Envelopes(int transpose) { return OncePerTranspose(transpose, MakeDx7EnvelopeTable); }

// The 4-operator envelope at each matched note, and its attack times and fall speeds
// as log2 ([stage][note], stage 0 the attack).
struct SourceEnvelope {
  std::array<syn::EnvelopeSound, kMatchedNotes.size()> at{};
  std::array<std::array<double, kMatchedNotes.size()>, 4> log2{};
};

// Stage 0 is the attack (by time), 1-3 decay 1, decay 2 and release (by speed).
struct RateFit {
  int rate = 0;
  double error = 0;   // sum of squared log2 ratios over the notes
};

RateFit FitRate(const Dx7EnvelopeTable& table, const SourceEnvelope& source, int rs, int stage) {
  const auto& dx7 = stage == 0 ? table.attack_log2[rs] : table.fall_log2[rs];
  const auto& wanted = source.log2[static_cast<std::size_t>(stage)];
  // The rate nearest at middle C, then its neighbours over all the notes: rate
  // scaling moves the other notes by a few steps at most.
  constexpr std::size_t kMiddle = 2;
  constexpr int kNeighbours = 6;
  // Falls get faster and attacks shorter with the rate: the first rate past the
  // wanted value at middle C, by halving.
  const double sign = stage == 0 ? -1.0 : 1.0;
  int nearest = 0;
  int high = kRates - 1;
  while (nearest < high) {
    const int middle = (nearest + high) / 2;
    if (sign * (dx7[middle][kMiddle] - wanted[kMiddle]) < 0) {
      nearest = middle + 1;
    } else {
      high = middle;
    }
  }
  RateFit best{0, std::numeric_limits<double>::infinity()};
  for (int rate = std::max(0, nearest - kNeighbours); rate <= std::min(kRates - 1, nearest + kNeighbours); ++rate) {
    double error = 0;
    for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
      const double d = dx7[rate][n] - wanted[n];
      error += d * d;
    }
    if (error < best.error) best = {rate, error};
  }
  return best;
}

int NearestLevel(const Dx7EnvelopeTable& table, double decibels) {
  const auto& levels = table.level_decibels;
  int best = 0;
  for (int level = 1; level < kRates; ++level) {
    if (std::abs(levels[level] - decibels) < std::abs(levels[best] - decibels)) best = level;
  }
  return best;
}

// The time ratio (DX7 over 4-operator) furthest from 1 over the notes, for the list.
double WorstTimeRatio(const Dx7EnvelopeTable& table, const SourceEnvelope& source, int rs, int stage, int rate) {
  const auto& dx7 = stage == 0 ? table.attack_log2[rs][rate] : table.fall_log2[rs][rate];
  double worst = 0;   // log2 of the DX7's time over the 4-operator one
  for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
    const double d = dx7[n] - source.log2[static_cast<std::size_t>(stage)][n];
    const double log2_ratio = stage == 0 ? d : -d;   // a faster fall is a shorter time
    if (std::abs(log2_ratio) > std::abs(worst)) worst = log2_ratio;
  }
  return std::exp2(worst);
}

// Each 4-operator operator at velocity 127 at notes 36, 42 ... 96, asked once.
constexpr int kSourceFirstNote = 36;
constexpr int kSourceNoteStep = 6;
constexpr std::size_t kSourceNotes = 11;
using SourceSounds = std::array<std::array<syn::OperatorSound, kSourceNotes>, kFourOpOperators>;

struct Translating {
  const voices::FourOperatorVoice& voice;
  SoundTarget target;
  syn::Patch source;
  voices::Dx7Voice out;
  VoiceChanges changes;
  SourceSounds sounds{};

  void List(int op, std::string text) { changes.push_back({op, std::move(text)}); }
  // Operator k at a note of 36, 42 ... 96, velocity 127.
  const syn::OperatorSound& At(std::size_t k, int note) const {
    return sounds[k][static_cast<std::size_t>((note - kSourceFirstNote) / kSourceNoteStep)];
  }
  void AskSounds() {
    for (std::size_t k = 0; k < kFourOpOperators; ++k) {
      for (std::size_t n = 0; n < kSourceNotes; ++n) {
        sounds[k][n] = syn::SoundOfOperator(source, k, kSourceFirstNote + static_cast<int>(n) * kSourceNoteStep,
                                            kReferenceVelocity);
      }
    }
  }
};

// Which stages move at all: a stage whose speed is 0 holds, which the DX7 does by
// levels (a rate 0 still moves there).
void TranslateEnvelope(Translating& t, std::size_t k, voices::Dx7Operator& op) {
  SourceEnvelope source;
  for (std::size_t n = 0; n < kMatchedNotes.size(); ++n) {
    source.at[n] = t.At(k, kMatchedNotes[n]).envelope;
    source.log2[0][n] = Log2Of(source.at[n].attack_seconds);
    for (std::size_t i = 0; i < 3; ++i) source.log2[i + 1][n] = Log2Of(source.at[n].fall_decibels_per_second[i]);
  }
  const std::array<bool, 4> moves{true, source.at[2].fall_decibels_per_second[0] > 0,
                                  source.at[2].fall_decibels_per_second[1] > 0, true};
  const Dx7EnvelopeTable& table = Dx7Envelopes(t.out.transpose);
  int best_rs = 0;
  double best_error = std::numeric_limits<double>::infinity();
  for (int rs = 0; rs < kRateScalings; ++rs) {
    double error = 0;
    for (int stage = 0; stage < 4; ++stage) error += moves[stage] ? FitRate(table, source, rs, stage).error : 0;
    if (error < best_error) best_rs = rs, best_error = error;
  }
  op.rate_scaling = best_rs;
  static constexpr std::array<const char*, 4> kStageNames{"attack", "decay 1", "decay 2", "release"};
  for (int stage = 0; stage < 4; ++stage) {
    const int rate = moves[stage] ? FitRate(table, source, best_rs, stage).rate : 99;
    op.envelope.rates[stage] = rate;
    const double worst = moves[stage] ? WorstTimeRatio(table, source, best_rs, stage, rate) : 1;
    if (worst > kListedTimeRatio || worst < 1 / kListedTimeRatio) {
      t.List(static_cast<int>(k) + 1, FormatText("%s time x%.2f at worst across the keyboard", kStageNames[stage], worst));
    }
  }
  const syn::EnvelopeSound& middle = source.at[2];
  const int decay1 = moves[1] ? NearestLevel(table, middle.level_decibels[1]) : 99;
  const int decay2 = moves[2] ? NearestLevel(table, middle.level_decibels[2]) : decay1;
  op.envelope.levels = {99, decay1, decay2, NearestLevel(table, middle.level_decibels[3])};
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

constexpr std::size_t kScalingNotes = (kScalingLastNote - kScalingFirstNote) / kScalingNoteStep + 1;
using ScalingShape = std::array<double, kScalingNotes>;   // dB at each note, relative to C1

// The shape over the played notes: the DX7 scales by the key after the transpose.
ScalingShape Dx7ScalingShape(const syn::KeyboardScaling& scaling, int transpose) {
  ScalingShape shape{};
  const int shift = transpose - syn::kTransposeCentre;
  const std::int32_t at_first = syn::KeyboardLevelUnits(scaling, kScalingFirstNote + shift);
  for (std::size_t i = 0; i < kScalingNotes; ++i) {
    const int note = kScalingFirstNote + static_cast<int>(i) * kScalingNoteStep;
    shape[i] = (syn::KeyboardLevelUnits(scaling, note + shift) - at_first) / syn::kUnitsPerDecibel;
  }
  return shape;
}

double SquaredGap(const ScalingShape& a, const ScalingShape& b) {
  double error = 0;
  for (std::size_t i = 0; i < kScalingNotes; ++i) error += (a[i] - b[i]) * (a[i] - b[i]);
  return error;
}

// Every right-hand shape the DX7 can make over the matched notes, asked once:
// [curve (0 -EXP, 1 -LIN)][break point / 3][depth].
constexpr int kScalingBreakPoints = (kScalingFirstNote + 24 - syn::kBreakPointNoteOffset) / 3 + 1;
using ScalingShapes = std::array<std::array<std::array<ScalingShape, kRates>, kScalingBreakPoints>, 2>;

std::unique_ptr<ScalingShapes> MakeDx7ScalingShapes(int transpose) {
  auto made = std::make_unique<ScalingShapes>();
  for (int c = 0; c < 2; ++c) {
    for (int b = 0; b < kScalingBreakPoints; ++b) {
      for (int depth = 0; depth < kRates; ++depth) {
        syn::KeyboardScaling scaling;
        scaling.right_curve = c == 0 ? syn::ScalingCurve::kMinusExponential : syn::ScalingCurve::kMinusLinear;
        scaling.break_point = 3 * b;
        scaling.right_depth = depth;
        (*made)[c][b][depth] = Dx7ScalingShape(scaling, transpose);
      }
    }
  }
  return made;
}

const ScalingShapes& Dx7ScalingShapes(int transpose) { return OncePerTranspose(transpose, MakeDx7ScalingShapes); }

// The depth nearest for one curve and break point: the curves grow in proportion to
// depth (but for rounding), so the least-squares depth from the curve at 99 and its
// neighbours are all that need trying.
void FitScalingDepth(const ScalingShape& source, syn::KeyboardScaling scaling, int transpose, double& best_error,
                     voices::Dx7Operator& op) {
  const bool linear = static_cast<syn::ScalingCurve>(scaling.right_curve) == syn::ScalingCurve::kMinusLinear;
  const auto& shapes = Dx7ScalingShapes(transpose)[linear ? 1 : 0][static_cast<std::size_t>(scaling.break_point / 3)];
  const ScalingShape& full = shapes[99];
  double along = 0;
  double norm = 0;
  for (std::size_t i = 0; i < kScalingNotes; ++i) along += source[i] * full[i], norm += full[i] * full[i];
  if (norm <= 0) return;
  const int depth = static_cast<int>(std::lround(99 * along / norm));
  for (int d = std::max(0, depth - 1); d <= std::min(99, depth + 1); ++d) {
    const double error = SquaredGap(source, shapes[static_cast<std::size_t>(d)]);
    if (error < best_error) {
      best_error = error;
      op.break_point = static_cast<int>(scaling.break_point);
      op.right_curve = static_cast<int>(static_cast<syn::ScalingCurve>(scaling.right_curve));
      op.right_depth = d;
    }
  }
}

// The right-hand curve, break point and depth nearest the 4-operator level scaling
// (taken as what it does to the level at each note, relative to C1); for a DX9 the
// curve and break point its data is written with.
void TranslateLevelScaling(const Translating& t, std::size_t k, voices::Dx7Operator& op) {
  ScalingShape source{};
  const double at_first = t.At(k, kScalingFirstNote).level_decibels;
  bool flat = true;
  for (std::size_t i = 0; i < kScalingNotes; ++i) {
    const int note = kScalingFirstNote + static_cast<int>(i) * kScalingNoteStep;
    source[i] = t.At(k, note).level_decibels - at_first;
    flat = flat && std::abs(source[i]) < 0.01;
  }
  const bool dx9 = t.target == SoundTarget::kDx9;
  op.break_point = dx9 ? voices::kFourOperatorScalingBreakPoint : 0;
  op.right_curve = dx9 ? voices::kFourOperatorScalingCurve : 0;
  if (flat) return;
  double best_error = std::numeric_limits<double>::infinity();
  const int first_break_point = op.break_point;
  const int last_break_point = dx9 ? voices::kFourOperatorScalingBreakPoint
                                   : kScalingFirstNote + 24 - syn::kBreakPointNoteOffset;
  for (const auto curve : {syn::ScalingCurve::kMinusExponential, syn::ScalingCurve::kMinusLinear}) {
    if (dx9 && static_cast<int>(curve) != voices::kFourOperatorScalingCurve) continue;
    for (int break_point = first_break_point; break_point <= last_break_point; break_point += 3) {
      syn::KeyboardScaling scaling;
      scaling.break_point = break_point;
      scaling.right_curve = curve;
      FitScalingDepth(source, scaling, t.out.transpose, best_error, op);
    }
  }
}

// The output level whose sound at the reference note and velocity 127 is nearest the
// target; louder than the DX7 reaches is listed.
void TranslateOutputLevel(Translating& t, std::size_t k, bool modulator, voices::Dx7Operator& op) {
  const double source = t.At(k, kReferenceNote).level_decibels;
  if (source <= syn::kSilenceDecibels) {
    op.output_level = 0;
    return;
  }
  const double correction =
      modulator ? syn::ModulatorDeviationDecibels(syn::PatchFamily::kFourOperator) -
                      syn::ModulatorDeviationDecibels(syn::PatchFamily::kDx7)
                : 0;
  const double target = source + correction;
  // The level rises with the output level: the lowest level at or above the target,
  // or the one under it.
  syn::Patch trial = TrialPatch(op, t.out.transpose);
  const auto level_at = [&](int level) {
    trial.operators[0].output_level = level;
    return syn::SoundOfOperator(trial, 0, kReferenceNote, kReferenceVelocity).level_decibels;
  };
  int low = 1;
  int high = kRates - 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (level_at(middle) < target) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  int best = low;
  double best_gap = std::abs(level_at(low) - target);
  if (low > 1 && std::abs(level_at(low - 1) - target) < best_gap) best = low - 1, best_gap = std::abs(level_at(low - 1) - target);
  op.output_level = best;
  if (best_gap > kListedDecibels) {
    t.List(static_cast<int>(k) + 1, FormatText("%s %.1f dB short at its loudest", modulator ? "modulation" : "level", best_gap));
  }
}

double OctavesOfRatio(double a, double b) { return std::log2(a / b); }

// What an operator's pitch should be: at each of some notes (log2 Hz), the log2 of
// the wanted ratio (or, in fixed mode, of the wanted Hz).
struct WantedPitch {
  std::vector<double> note_log2_hz;
  std::vector<double> octaves;
};

// The ratio the chip plays at each matched note.
WantedPitch SourceRatios(const Translating& t, std::size_t k) {
  WantedPitch wanted;
  for (const int note : kMatchedNotes) {
    const double note_log2_hz = syn::NoteLog2Hz(note, t.source.transpose);
    wanted.note_log2_hz.push_back(note_log2_hz);
    wanted.octaves.push_back(OctavesOfRatio(t.At(k, note).hz, std::exp2(note_log2_hz)));
  }
  return wanted;
}

// Every coarse and fine's ratio (or fixed Hz) without detune, as log2, asked once:
// [ratio 0, fixed 1][coarse][fine].
using PlainPitches = std::array<std::array<double, kRates>, 32>;
const std::array<PlainPitches, 2>& Dx7PlainPitches() {
  static const auto table = [] {
    std::array<PlainPitches, 2> made{};
    syn::OperatorPatch trial;
    for (std::size_t mode = 0; mode < 2; ++mode) {
      trial.fixed_frequency = mode == 1;
      for (int coarse = 0; coarse < 32; ++coarse) {
        for (int fine = 0; fine < kRates; ++fine) {
          trial.coarse = coarse;
          trial.fine = fine;
          made[mode][static_cast<std::size_t>(coarse)][static_cast<std::size_t>(fine)] = syn::OperatorLog2Hz(trial, 0.0);
        }
      }
    }
    return made;
  }();
  return table;
}

// The coarse, fine and detune nearest the wanted pitch over its notes; the DX7's detune
// step changes with the note as the chips' does, in its own measure, so every step is
// tried against every note. Returns the root mean square gap in cents.
double FitFrequency(bool fixed, const WantedPitch& wanted, voices::Dx7Operator& op) {
  syn::OperatorPatch trial;
  trial.fixed_frequency = fixed;
  const std::size_t notes = wanted.octaves.size();
  // What one detune step moves the pitch by at each note, asked once: the same at any
  // coarse and fine.
  std::vector<double> step(notes);
  for (std::size_t n = 0; n < notes; ++n) {
    trial.detune = 8;
    step[n] = syn::OperatorLog2Hz(trial, wanted.note_log2_hz[n]);
    trial.detune = 7;
    step[n] -= syn::OperatorLog2Hz(trial, wanted.note_log2_hz[n]);
  }
  double mean_octaves = 0;
  for (const double octaves : wanted.octaves) mean_octaves += octaves;
  mean_octaves /= static_cast<double>(notes);
  double best_gap = std::numeric_limits<double>::infinity();
  voices::Dx7Operator best = op;
  const int coarse_count = fixed ? 4 : 32;
  const PlainPitches& pitches = Dx7PlainPitches()[fixed ? 1 : 0];
  const auto plain_at = [&](int coarse, int fine) {
    return pitches[static_cast<std::size_t>(coarse)][static_cast<std::size_t>(fine)];
  };
  const auto try_candidate = [&](int coarse, int fine, double plain) {
    for (int detune = 0; detune <= 14; ++detune) {
      double sum = 0;
      for (std::size_t n = 0; n < notes; ++n) {
        const double gap = plain + (detune - 7) * step[n] - wanted.octaves[n];
        sum += gap * gap;
      }
      const double gap = std::sqrt(sum / static_cast<double>(notes));
      if (gap < best_gap) {
        best_gap = gap;
        best.coarse = coarse;
        best.fine = fine;
        best.detune = detune;
      }
    }
  };
  for (int coarse = 0; coarse < coarse_count; ++coarse) {
    // A coarse whose whole fine range lies further off than detune reaches is no candidate.
    if (plain_at(coarse, 0) - mean_octaves > kDetuneReachOctaves ||
        mean_octaves - plain_at(coarse, kRates - 1) > kDetuneReachOctaves) {
      continue;
    }
    // The pitch rises with fine: the first fine at or above the target and the one
    // under it are the candidates.
    int low = 0;
    int high = kRates - 1;
    while (low < high) {
      const int middle = (low + high) / 2;
      if (plain_at(coarse, middle) < mean_octaves) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    for (int fine = std::max(0, low - 1); fine <= low; ++fine) try_candidate(coarse, fine, plain_at(coarse, fine));
  }
  op.coarse = best.coarse;
  op.fine = best.fine;
  op.detune = best.detune;
  op.oscillator_mode = fixed ? 1 : 0;
  return best_gap * kCentsAnOctave;
}

void TranslateFrequency(Translating& t, std::size_t k, voices::Dx7Operator& op) {
  const syn::OperatorSound& sound = t.At(k, kReferenceNote);
  const int number = static_cast<int>(k) + 1;
  if (sound.fixed && t.target == SoundTarget::kDx9) {
    t.List(number, FormatText("fixed %.0f Hz played as a ratio: right at middle C only", sound.hz));
    const double middle_c = syn::NoteLog2Hz(kReferenceNote, t.source.transpose);
    const double cents = FitFrequency(false, WantedPitch{{middle_c}, {std::log2(sound.hz) - middle_c}}, op);
    if (cents > kListedCents) t.List(number, FormatText("ratio %.1f cents away", cents));
    return;
  }
  if (sound.fixed) {
    const double hz = std::min(sound.hz, kTopFixedHz);
    if (sound.hz > kTopFixedHz) t.List(number, FormatText("fixed %.0f Hz beyond the DX7's 9772 Hz", sound.hz));
    const double cents = FitFrequency(true, WantedPitch{{0.0}, {std::log2(hz)}}, op);
    if (cents > kListedCents) t.List(number, FormatText("fixed %.1f Hz %.1f cents away", hz, cents));
    return;
  }
  const double cents = FitFrequency(false, SourceRatios(t, k), op);
  if (cents > kListedCents) t.List(number, FormatText("ratio %.1f cents away", cents));
}

// Levels of harmonics 1-kHarmonicsLooked of a wave in dB under its strongest.
std::array<double, kHarmonicsLooked> MeasureHarmonics(syn::Waveform wave) {
  constexpr int kSamples = 256;
  std::array<double, kHarmonicsLooked> levels{};
  double strongest = 0;
  std::array<double, kHarmonicsLooked> magnitude{};
  for (int h = 1; h <= kHarmonicsLooked; ++h) {
    std::complex<double> sum = 0;
    for (int i = 0; i < kSamples; ++i) {
      const auto phase = static_cast<std::uint32_t>(static_cast<std::uint64_t>(i) << 24);
      sum += static_cast<double>(syn::WaveSample(wave, phase)) * std::polar(1.0, -2 * std::numbers::pi * h * i / kSamples);
    }
    magnitude[h - 1] = std::abs(sum);
    strongest = std::max(strongest, magnitude[h - 1]);
  }
  for (int h = 0; h < kHarmonicsLooked; ++h) levels[h] = 20 * std::log10(std::max(magnitude[h], 1e-12) / strongest);
  return levels;
}

// The eight waves' harmonics, measured once.
const std::array<double, kHarmonicsLooked>& HarmonicDecibels(syn::Waveform wave) {
  static const auto table = [] {
    std::array<std::array<double, kHarmonicsLooked>, 8> made{};
    for (int w = 0; w < 8; ++w) made[static_cast<std::size_t>(w)] = MeasureHarmonics(static_cast<syn::Waveform>(w));
    return made;
  }();
  return table[static_cast<std::size_t>(wave)];
}

void TranslateWaveform(Translating& t, std::size_t k) {
  const auto wave = static_cast<syn::Waveform>(t.source.four_operator.operators[k].waveform);
  if (wave == syn::Waveform::kW1) return;
  const auto& levels = HarmonicDecibels(wave);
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

syn::LfoSound AskDx7Lfo(int speed, int delay, int pitch_depth, int pitch_sensitivity, int amp_depth) {
  syn::Patch patch;   // a six-operator patch
  patch.lfo.speed = speed;
  patch.lfo.delay = delay;
  patch.lfo.pitch_depth = pitch_depth;
  patch.lfo.pitch_sensitivity = pitch_sensitivity;
  patch.lfo.amp_depth = amp_depth;
  return syn::SoundOfLfo(patch);
}

// What the DX7's LFO does at each setting: asked once.
struct Dx7LfoTable {
  std::array<syn::LfoSound, kRates> by_speed{};
  std::array<syn::LfoSound, kRates> by_delay{};
  std::array<syn::LfoSound, kRates> by_amp_depth{};
  std::array<std::array<syn::LfoSound, kRates>, 8> by_pitch{};   // [sensitivity][depth]
};

const Dx7LfoTable& Dx7Lfos() {
  static const Dx7LfoTable table = [] {
    Dx7LfoTable made;
    for (int v = 0; v < kRates; ++v) {
      made.by_speed[v] = AskDx7Lfo(v, 0, 0, 0, 0);
      made.by_delay[v] = AskDx7Lfo(0, v, 0, 0, 0);
      made.by_amp_depth[v] = AskDx7Lfo(0, 0, 0, 0, v);
      for (int pms = 0; pms < 8; ++pms) made.by_pitch[pms][v] = AskDx7Lfo(0, 0, v, pms, 0);
    }
    return made;
  }();
  return table;
}

syn::LfoSound Dx7Lfo(int speed, int delay, int pitch_depth, int pitch_sensitivity, int amp_depth) {
  const Dx7LfoTable& table = Dx7Lfos();
  if (speed != 0) return table.by_speed[speed];
  if (delay != 0) return table.by_delay[delay];
  if (amp_depth != 0) return table.by_amp_depth[amp_depth];
  return table.by_pitch[pitch_sensitivity][pitch_depth];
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
  Translating t{voice, target, syn::MakeFourOperatorPatch(voice), {}, {}, {}};
  t.AskSounds();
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
