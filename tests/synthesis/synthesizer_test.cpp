// The engine as the page and opalwing-render drive it: notes on and off, sixteen at a
// time with the oldest giving way, room for chords, only the sample rates it can play,
// and the same samples however they are asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::kFullCarrier;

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

TEST(Synthesizer, KeySyncStartsEveryNoteOnAVoiceAsAFreshVoiceWould) {
  // OP2 modulates OP1 and feeds back into itself; it holds at full level after note
  // off, so that when OP1 has ended and its voice is freed, OP2's phase and feedback
  // are left where they stood. The next note takes that same voice: with key sync it
  // starts as the first did, sample for sample; without, it goes on from there.
  Patch patch = testing::LoneCarrier();
  patch.algorithm = Algorithm{{2, 0, 0, 0, 0, 0}, 1, 2, 2};
  patch.operators[1].output_level = 75;
  patch.operators[1].coarse = 3;
  patch.operators[1].envelope = {{99, 99, 99, 99}, {99, 99, 99, 99}};
  patch.feedback = 7;
  for (bool key_sync : {true, false}) {
    SCOPED_TRACE(key_sync ? "key sync" : "no key sync");
    patch.key_sync = key_sync;
    Synthesizer synth = *Synthesizer::Create(48000);
    synth.SetPatch(patch);
    // Whole blocks, so that each note starts at a block's start; at B flat, 0.2 s is not
    // a whole number of either operator's cycles.
    std::vector<float> first(4800);
    synth.NoteOn(70, 127);
    synth.Render(first);
    synth.NoteOff(70);
    std::vector<float> tail(4800);
    synth.Render(tail);
    ASSERT_TRUE(synth.Silent());
    std::vector<float> second(first.size());
    synth.NoteOn(70, 127);
    synth.Render(second);
    EXPECT_EQ(second == first, key_sync);
  }
}

TEST(Synthesizer, SamplesDoNotDependOnHowTheyAreAskedFor) {
  for (std::size_t chunk : {std::size_t{1}, std::size_t{37}, std::size_t{128}, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    Synthesizer whole = *Synthesizer::Create(44100);
    Synthesizer pieces = *Synthesizer::Create(44100);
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

TEST(Synthesizer, ASeventeenthNoteTakesTheOldestNotesPlace) {
  // Sixteen notes a semitone apart, quiet enough that the limiter leaves them alone;
  // the seventeenth must silence the first, and only the first.
  Patch patch = testing::LoneCarrier();
  patch.operators[0].output_level = 70;
  Synthesizer synth = *Synthesizer::Create(48000);
  synth.SetPatch(patch);
  for (int note = 48; note < 64; ++note) synth.NoteOn(note, 127);
  synth.NoteOn(90, 127);
  std::vector<float> s(48000);
  synth.Render(s);
  const auto hz = [](int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };
  const double one = testing::ComponentAmplitude(s, 0, s.size(), hz(90), 48000);
  EXPECT_LT(testing::ComponentAmplitude(s, 0, s.size(), hz(48), 48000), one / 100) << "the oldest is gone";
  for (int note = 49; note < 64; ++note) {
    EXPECT_NEAR(testing::ComponentAmplitude(s, 0, s.size(), hz(note), 48000) / one, 1.0, 0.05) << note;
  }
}

TEST(Synthesizer, ChordsHaveRoomAndAnythingLouderIsLimitedSmoothly) {
  // A brass-like voice (algorithm 22: three carriers at full and a fed-back modulator)
  // in a four-note chord at full velocity stays under full scale untouched by the
  // limiter.
  Patch brass = testing::SilentPatch();
  brass.algorithm = kDx7AlgorithmTable[21];
  for (int k : {0, 2, 3, 4}) brass.operators[k].output_level = 99;
  brass.operators[1].output_level = 80;
  brass.operators[5].output_level = 75;
  brass.feedback = 7;
  Synthesizer chord = *Synthesizer::Create(48000);
  chord.SetPatch(brass);
  for (int note : {60, 64, 67, 72}) chord.NoteOn(note, 127);
  std::vector<float> s(48000);
  chord.Render(s);
  EXPECT_LT(testing::PeakAmplitude(s, 0, s.size()), kLimiterKnee);

  // Sixteen notes of six carriers at full, in phase, at the loudest velocity: sixteen
  // times what full scale holds, bent under it without a wrap or a flat top.
  Patch loudest = testing::SilentPatch();
  for (OperatorPatch& op : loudest.operators) {
    op.output_level = 99;
    op.velocity_sensitivity = 7;
  }
  Synthesizer all = *Synthesizer::Create(48000);
  all.SetPatch(loudest);
  for (int i = 0; i < 16; ++i) all.NoteOn(69, 127);
  std::vector<float> loud(4800);
  all.Render(loud);
  const double peak = testing::PeakAmplitude(loud, 0, loud.size());
  EXPECT_LT(peak, 1.0);
  EXPECT_GT(peak, 0.95);
  for (std::size_t i = 1; i < loud.size(); ++i) {
    ASSERT_TRUE(std::isfinite(loud[i]));
    // The tone moves at most half of full scale a sample; a wrap would jump by two.
    ASSERT_LT(std::fabs(loud[i] - loud[i - 1]), 0.9) << "no wrap at " << i;
  }
  // No run of samples at one value: a hard clip would hold the peak.
  int longest_flat = 0;
  for (std::size_t i = 1, run = 0; i < loud.size(); ++i) {
    run = loud[i] == loud[i - 1] ? run + 1 : 0;
    longest_flat = std::max(longest_flat, static_cast<int>(run));
  }
  EXPECT_LT(longest_flat, 2);
}

TEST(Synthesizer, LimitingIsSmoothAndOnlyAboveTheKnee) {
  EXPECT_EQ(LimitSample(0.5f), 0.5f);
  EXPECT_EQ(LimitSample(-kLimiterKnee), -kLimiterKnee);
  float previous = 0;
  for (float x = 0; x < 40; x += 0.01f) {
    const float y = LimitSample(x);
    ASSERT_GE(y, previous) << x;
    ASSERT_LT(y, 1.0f) << x;
    ASSERT_LE(y - previous, 0.0101f) << "no steeper than unlimited at " << x;
    ASSERT_EQ(LimitSample(-x), -y);
    previous = y;
  }
}

TEST(Synthesizer, PlaysOnlyAtSampleRatesItCanAndANoteBeforeAnyVoiceIsSilent) {
  for (double rate : {0.0, -48000.0, 1000.0, 1e9, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(Synthesizer::Create(rate).has_value()) << rate;
  }
  for (double rate : {8000.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
    std::optional<Synthesizer> synth = Synthesizer::Create(rate);
    ASSERT_TRUE(synth.has_value()) << rate;
    // No voice chosen yet: the default patch is valid and silent.
    synth->NoteOn(60, 100);
    std::vector<float> s(1000);
    synth->Render(s);
    EXPECT_EQ(testing::PeakAmplitude(s, 0, s.size()), 0.0) << rate;
  }
}

TEST(Synthesizer, APatchTakesEveryValueInRange) {
  Patch patch;
  patch.operators[0].output_level = 200;
  patch.operators[0].envelope = {{99, 99, 99, 99}, {99, 99, 99, 0}};
  patch.operators[0].coarse = -4;
  patch.operators[0].envelope.rates[0] = 1000;
  patch.feedback = 99;
  patch.lfo.wave = static_cast<LfoWave>(77);
  patch.lfo.pitch_sensitivity = 12;
  patch.algorithm.feedback_from = 9;
  patch.algorithm.carriers = 0xFF;
  EXPECT_EQ(patch.operators[0].output_level, 99);
  EXPECT_EQ(patch.operators[0].coarse, 0);
  EXPECT_EQ(patch.operators[0].envelope.rates[0], 99);
  EXPECT_EQ(patch.feedback, 7);
  EXPECT_EQ(patch.lfo.wave, LfoWave::kSampleAndHold);
  EXPECT_EQ(patch.lfo.pitch_sensitivity, 7);
  EXPECT_EQ(patch.algorithm.feedback_from, 6);
  EXPECT_EQ(patch.algorithm.carriers, 63);
  // And plays.
  const std::vector<float> s = testing::RenderNote(patch, 60, 127, 0.1);
  EXPECT_GT(testing::PeakAmplitude(s, 0, s.size()), 0.0);
}

}  // namespace
}  // namespace opalwing::synthesis
