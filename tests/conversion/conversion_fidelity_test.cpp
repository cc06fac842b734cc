// The original beside its conversion: a 4-operator voice that uses only what a DX9 can
// hold (sine waves, ratios the DX9 has, no fixed frequency) sounds, converted, like the
// original played by its own instruments' laws, within a stated distance: the
// loudness over time (10 ms frames) and the third-octave spectrum of the steady note.
// What still differs comes from the conversion's tables (envelope rates and output
// levels mapped onto the DX7's scales) against the chips' own laws; docs/CONVERSION.md
// lists the corpus voices that differ most and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "conversion/translation/translate_voice.h"
#include "synthesis/voice_patch.h"
#include "voices/dx7_reading.h"
#include "voices/four_operator_reading.h"
#include "tests/support/sound_comparison.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using L = FourOpSingleLayout;
using Record = std::array<std::uint8_t, kFourOpSingleDataBytes>;

// Operator values by number (OP1-OP4); frequencies are rows of the ratio table whose
// ratio the DX9 has exactly (0: 0.50, 4: 1.00, 8: 2.00, 10: 3.00, 13: 4.00).
struct MadeOperator {
  int output_level;
  int frequency;
  int attack_rate;
  int decay1_rate;
  int decay1_level;
  int decay2_rate;
  int release_rate;
};

struct MadeVoice {
  const char* name;
  int algorithm;   // 1-8
  int feedback;
  std::array<MadeOperator, 4> operators;
};

constexpr std::array<std::size_t, 4> kStorageOfOperator{3, 1, 2, 0};

Record WriteVoice(const MadeVoice& voice) {
  Record record{};
  for (std::size_t op = 0; op < 4; ++op) {
    const MadeOperator& made = voice.operators[op];
    const auto block = OperatorBlock<L, std::uint8_t>(record, kStorageOfOperator[op]);
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    L::kOutputLevel.Write(block, byte(made.output_level));
    L::kFrequency.Write(block, byte(made.frequency));
    L::kAttackRate.Write(block, byte(made.attack_rate));
    L::kDecay1Rate.Write(block, byte(made.decay1_rate));
    L::kDecay1Level.Write(block, byte(made.decay1_level));
    L::kDecay2Rate.Write(block, byte(made.decay2_rate));
    L::kReleaseRate.Write(block, byte(made.release_rate));
    L::kDetune.Write(block, 3);
  }
  L::kAlgorithm.Write(record, static_cast<std::uint8_t>(voice.algorithm - 1));
  L::kFeedback.Write(record, static_cast<std::uint8_t>(voice.feedback));
  L::kLfoSpeed.Write(record, 35);
  L::kTranspose.Write(record, 24);
  return record;
}

// Two differences between the families the DX9 data cannot carry, which the conversion
// leaves as they are: the 4-operator chips' modulators and feedback reach twice as far
// as the DX7's at the same setting (8 output-level steps, one feedback step), and the
// TX81Z's firmware lowers the carriers of algorithms 5-8 (by 8, 13 and 16 steps of
// 0.75 dB). The original is heard here with both taken out, so that what is compared is
// what the conversion does with what it can carry.
constexpr std::array<double, 8> kCarrierLoweringDecibels{0, 0, 0, 0, 6.0, 9.75, 9.75, 12.0};
constexpr int kIndexStepsOfTheFamilies = 8;

Patch OriginalAsTheDx9DataCarriesIt(const Record& record) {
  Patch patch = MakeFourOperatorPatch(voices::ReadFourOperatorSingleVoice(record, std::nullopt));
  for (std::size_t k = 0; k < 4; ++k) {
    if ((static_cast<int>(patch.algorithm.carriers) >> k) & 1) continue;
    voices::FourOperatorOperator& op = patch.four_operator.operators[k];
    op.output_level = std::max(0, op.output_level - kIndexStepsOfTheFamilies);
  }
  patch.feedback = std::max(0, patch.feedback - 1);
  return patch;
}

opalwing::testing::SoundDistance OriginalAgainstConversion(const MadeVoice& voice, int note) {
  const Record original = WriteVoice(voice);
  std::array<std::uint8_t, kDx7SingleDataBytes> converted{};
  TranslateSingleVoice(original, std::nullopt, converted);
  const auto render = [note](const Patch& patch) { return testing::RenderNote(patch, note, 100, 1.0, 0.6); };
  std::vector<float> heard = render(OriginalAsTheDx9DataCarriesIt(original));
  const double lift = std::pow(10.0, kCarrierLoweringDecibels[static_cast<std::size_t>(voice.algorithm - 1)] / 20);
  for (float& sample : heard) sample = static_cast<float>(sample * lift);
  return opalwing::testing::CompareSounds(heard, render(MakeDx7Patch(voices::ReadDx7SingleVoice(converted))), 48000);
}

TEST(ConversionFidelity, VoicesWithinWhatADx9HoldsSoundAlikeConverted) {
  const MadeVoice voices[] = {
      {"organ, four carriers", 8, 0,
       {{{99, 4, 31, 0, 15, 0, 9}, {99, 8, 31, 0, 15, 0, 9}, {90, 10, 31, 0, 15, 0, 9}, {99, 0, 31, 0, 15, 0, 9}}}},
      {"piano, two pairs", 5, 0,
       {{{99, 4, 31, 9, 4, 3, 7}, {70, 13, 31, 12, 3, 3, 7}, {99, 8, 31, 10, 5, 3, 7}, {70, 4, 31, 12, 3, 3, 7}}}},
      {"brass, a stack with feedback", 1, 5,
       {{{99, 4, 18, 6, 12, 2, 8}, {99, 4, 20, 6, 11, 2, 8}, {70, 8, 22, 8, 10, 2, 8}, {70, 4, 24, 8, 9, 2, 8}}}},
      {"bass, two modulators into one", 2, 4,
       {{{99, 0, 31, 7, 8, 4, 10}, {70, 0, 31, 9, 6, 4, 10}, {70, 8, 31, 14, 4, 4, 10}, {70, 4, 31, 12, 5, 4, 10}}}},
  };
  // Modulators here stand at levels the conversion keeps (99 and 70); other levels are
  // moved by its table.
  for (const MadeVoice& voice : voices) {
    for (int note : {48, 72}) {
      SCOPED_TRACE(::testing::Message() << voice.name << ", note " << note);
      const opalwing::testing::SoundDistance distance = OriginalAgainstConversion(voice, note);
      EXPECT_LT(distance.envelope_decibels, opalwing::testing::kMadeVoiceMostDistance.envelope_decibels);
      EXPECT_LT(distance.spectrum_decibels, opalwing::testing::kMadeVoiceMostDistance.spectrum_decibels);
    }
  }
}

}  // namespace
}  // namespace opalwing::synthesis
