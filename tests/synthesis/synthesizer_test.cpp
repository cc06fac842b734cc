// The engine as the page and opalwing-render drive it: notes on and off, sixteen at a
// time, and the same samples however they are asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

Patch Decaying() {
  Patch patch = testing::LoneCarrier();
  patch.operators[0].envelope = {{99, 40, 99, 70}, {99, 0, 0, 0}};
  patch.operators[1].output_level = 70;   // algorithm 32: a second carrier
  patch.operators[5].output_level = 60;
  patch.feedback = 6;
  patch.lfo = {60, 10, 40, 40, true, LfoWave::kSampleAndHold, 5};
  patch.pitch_envelope = {{80, 60, 50, 50}, {70, 40, 50, 60}};
  return patch;
}

TEST(Synthesizer, SamplesDoNotDependOnHowTheyAreAskedFor) {
  for (std::size_t chunk : {std::size_t{1}, std::size_t{37}, std::size_t{128}, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    Synthesizer whole(44100);
    Synthesizer pieces(44100);
    for (Synthesizer* synth : {&whole, &pieces}) {
      synth->SetPatch(Decaying());
      synth->NoteOn(60, 100);
      synth->NoteOn(67, 90);
    }
    std::vector<float> expected(20000);
    whole.Render(expected);
    std::vector<float> got(expected.size());
    for (std::size_t at = 0; at < got.size(); at += chunk) {
      pieces.Render(std::span<float>(got).subspan(at, std::min(chunk, got.size() - at)));
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(Synthesizer, SixteenNotesSoundAndASeventeenthTakesTheOldest) {
  Patch patch = testing::LoneCarrier();
  Synthesizer synth(48000);
  synth.SetPatch(patch);
  std::vector<float> s(480);
  for (int i = 0; i < 16; ++i) synth.NoteOn(69, 127);
  synth.Render(s);
  // Sixteen carriers at full level, all starting in phase: sixteen times one.
  EXPECT_NEAR(testing::PeakAmplitude(s, 0, s.size()), 16.0 / 8, 0.01);
  synth.NoteOn(80, 127);     // takes the oldest note's place
  synth.NoteOff(69);
  std::vector<float> after(48000);
  synth.Render(after);
  EXPECT_FALSE(synth.Silent());
  EXPECT_NEAR(testing::MeasureFrequency(after, 4800, after.size(), 48000), 440.0 * std::pow(2.0, 11.0 / 12), 1.0);
  synth.AllNotesOff();
  synth.Render(after);
  EXPECT_TRUE(synth.Silent());
  EXPECT_EQ(testing::PeakAmplitude(after, after.size() / 2, after.size()), 0.0);
}

TEST(Synthesizer, EveryVoiceStaysWithinFullScaleAndFinite) {
  // Six carriers at full level, in phase, with the LFO's amplitude dips.
  Patch patch = Decaying();
  for (OperatorPatch& op : patch.operators) op.output_level = 99;
  const std::vector<float> s = testing::RenderNote(patch, 60, 127, 0.5, 0.5);
  for (float x : s) {
    ASSERT_TRUE(std::isfinite(x));
    ASSERT_LE(std::fabs(x), 6.0f / 8);
  }
}

}  // namespace
}  // namespace opalwing::synthesis
