// The keyboard's controllers as a player sends them, heard in the sound: the bend in
// cents (the voice's own range for a 4-operator voice, read from its record; 2
// semitones for a DX7 voice), the wheel's vibrato depth, the breath's EG bias, the
// sustain pedal holding a released key, and all notes off letting go of it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "synthesis/controllers.h"
#include "synthesis/voice_dump.h"
#include "tests/support/sysex_builders.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::kFullCarrier;

constexpr double kRate = 48000;
constexpr int kA4 = 69;   // 440 Hz

// A 4-operator voice of OP1 alone, holding at full level (algorithm 8, decay 1 level 15),
// read from a single voice
// record or a bank record whose controller bytes are set: at offset and value each.
Patch FourOperatorVoiceOfBytes(bool bank, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  using opalwing::testing::FrameMessage;
  std::vector<std::uint8_t> data;
  if (bank) {
    auto record = opalwing::testing::MakeFourOpBankRecord("BENT");
    for (std::size_t s = 0; s < 4; ++s) {
      record[10 * s + 7] = s == 3 ? 99 : 0;   // storage 3 is OP1
      record[10 * s + 4] = 15;
    }
    record[40] = 7;                                                           // algorithm 8
    for (const auto& [offset, value] : bytes) record[offset] = value;
    for (int v = 0; v < 32; ++v) data.insert(data.end(), record.begin(), record.end());
  } else {
    auto record = opalwing::testing::MakeFourOpSingleRecord("BENT");
    for (std::size_t s = 0; s < 4; ++s) {
      record[13 * s + 10] = s == 3 ? 99 : 0;
      record[13 * s + 4] = 15;
    }
    record[52] = 7;
    for (const auto& [offset, value] : bytes) record[offset] = value;
    data.assign(record.begin(), record.end());
  }
  const auto message = FrameMessage(0, bank ? 4 : 3, data);
  return *ReadDumpVoice(FindDumpVoices(message), 0);
}

// The note with the controllers sent first (or, with later, 0.1 s into it), measured
// from 0.3 s to 0.6 s.
struct Sent {
  int bend = kBendCentre;
  int wheel = 0;
  int breath = -1;
  bool later = false;
};

std::vector<float> Play(const Patch& patch, const Sent& sent, int note = kA4) {
  Synthesizer synth = *Synthesizer::Create(kRate);
  synth.SetPatch(patch);
  const auto send = [&] {
    synth.PitchBend(sent.bend);
    synth.ControlChange(kModulationWheelController, sent.wheel);
    if (sent.breath >= 0) synth.ControlChange(kBreathController, sent.breath);
  };
  if (!sent.later) send();
  synth.NoteOn(note, 100);
  std::vector<float> samples(testing::SampleAt(0.6));
  synth.Render(std::span(samples).first(testing::SampleAt(0.1)));
  if (sent.later) send();
  synth.Render(std::span(samples).subspan(testing::SampleAt(0.1)));
  return samples;
}

double CentsHeard(const std::vector<float>& samples) {
  return testing::Cents(testing::FrequencyBetween(samples, 0.3, 0.6), 440.0);
}

TEST(Controllers, ThePitchBendReachesTheVoicesRangeInCents) {
  struct Case {
    const char* what;
    Patch patch;
    Sent sent;
    double cents;
  };
  const Case cases[] = {
      // A DX7 voice: 2 semitones either way.
      {"DX7 full up", testing::LoneCarrier(), {.bend = 16383}, 200},
      {"DX7 full down", testing::LoneCarrier(), {.bend = 0}, -200},
      {"DX7 half up: 4096 of 8191 steps", testing::LoneCarrier(), {.bend = 12288}, 100.01},
      {"DX7 at rest", testing::LoneCarrier(), {.bend = 8192}, 0},
      {"DX7, a sounding note bent", testing::LoneCarrier(), {.bend = 16383, .later = true}, 200},
      // A 4-operator voice's own range: single voice byte 64, bank voice byte 48.
      {"single voice, range 7, full up", FourOperatorVoiceOfBytes(false, {{64, 7}}), {.bend = 16383}, 700},
      {"single voice, range 12, full down", FourOperatorVoiceOfBytes(false, {{64, 12}}), {.bend = 0}, -1200},
      {"single voice, range 0", FourOperatorVoiceOfBytes(false, {{64, 0}}), {.bend = 16383}, 0},
      {"bank voice, range 5, full up", FourOperatorVoiceOfBytes(true, {{48, 5}}), {.bend = 16383}, 500},
      {"bank voice, range 3, bent later", FourOperatorVoiceOfBytes(true, {{48, 3}}), {.bend = 0, .later = true}, -300},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CentsHeard(Play(c.patch, c.sent)), c.cents, 0.5) << c.what;
  }
}

// The wheel deepens the LFO's pitch modulation up to its range (the deeper of the
// voice's and the wheel's counts). A square LFO at speed 0 (0.06 Hz on a DX7, all but
// still on a TX81Z) holds one side for the whole measurement: a DX7 voice's starts
// low, a 4-operator voice's high.
TEST(Controllers, TheWheelDeepensTheVibratoToItsRange) {
  Patch dx7 = testing::LoneCarrier();
  dx7.lfo.wave = LfoWave::kSquare;
  dx7.lfo.speed = 0;
  dx7.lfo.pitch_sensitivity = 4;   // 518 cents peak to peak at depth 99
  Patch dx7_deep = dx7;
  dx7_deep.lfo.pitch_depth = 99;
  // Single voice: LFO speed 54, wave 59 (1 = square), pitch sensitivity 60, wheel
  // pitch range 71.
  const Patch four = FourOperatorVoiceOfBytes(false, {{54, 0}, {59, 1}, {60, 7}, {71, 50}});
  struct Case {
    const char* what;
    Patch patch;
    int wheel;
    double cents;
  };
  const Case cases[] = {
      {"DX7, wheel at 0", dx7, 0, 0},
      {"DX7, wheel full: depth 99", dx7, 127, -259},
      {"DX7, wheel half: 64/127 of 259", dx7, 64, -130.52},
      {"DX7, voice's depth 99 deeper than the wheel's", dx7_deep, 32, -259},
      // PMS 7 is 715 cents either way at depth 99; range 50 at full wheel is 50/99 of it.
      {"4-operator, wheel full, range 50", four, 127, 361.11},
      {"4-operator, wheel at 0", four, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CentsHeard(Play(c.patch, {.wheel = c.wheel})), c.cents, 0.6) << c.what;
  }
}

// Breath EG bias 99 (single voice byte 76) and OP1's EG bias sensitivity 7 (byte 7 of
// its block, storage index 3): no breath holds it 95.6 dB down, full breath not at all.
TEST(Controllers, TheBreathHoldsOperatorsDownByTheirEgBias) {
  const Patch voice = FourOperatorVoiceOfBytes(false, {{76, 99}, {13 * 3 + 7, 7}});
  const Patch half_sensitive = FourOperatorVoiceOfBytes(false, {{76, 99}, {13 * 3 + 7, 3}});
  struct Case {
    const char* what;
    Patch patch;
    int breath;
    double decibels;
  };
  const Case cases[] = {
      {"full breath", voice, 127, 0},
      // 4066 units * 63/127 = 2017 units, 42.52 units a dB.
      {"breath 64", voice, 64, -47.43},
      // 4066 * 3/7 * 63/127 = 864 units.
      {"breath 64, sensitivity 3", half_sensitive, 64, -20.33},
  };
  const auto level = [](const Patch& patch, int breath) {
    const std::vector<float> samples = Play(patch, {.breath = breath});
    return testing::PeakAmplitude(samples, testing::SampleAt(0.3), testing::SampleAt(0.6));
  };
  // Against the voice as it sounds while no breath controller sends, which the bias
  // leaves alone: algorithm 8's carriers are lowered 12 dB, velocity 100 at
  // sensitivity 3 takes 3/7 of 5.3 dB (three 0.75 dB steps) and level scaling 10 at
  // middle C 10/99 of 5.3 dB (one step): 15 dB below full.
  const double unbiased = level(voice, -1);
  EXPECT_NEAR(testing::Decibels(unbiased / kFullCarrier), -15.0, 0.15);
  for (const Case& c : cases) {
    EXPECT_NEAR(testing::Decibels(level(c.patch, c.breath) / unbiased), c.decibels, 0.3) << c.what;
  }
  EXPECT_LT(level(voice, 0), unbiased / 10000) << "breath 0: 95.6 dB down, below the engine's least step";
}

// A patch whose release takes the note away within 0.1 s.
Patch QuickRelease() {
  Patch patch = testing::LoneCarrier();
  patch.operators[0].envelope.rates[3] = 80;
  return patch;
}

double PeakFrom(Synthesizer& synth, double seconds) {
  std::vector<float> samples(testing::SampleAt(seconds));
  synth.Render(samples);
  return testing::PeakAmplitude(samples, samples.size() - testing::SampleAt(0.05), samples.size());
}

TEST(Controllers, TheSustainPedalHoldsKeysLetGoUntilItRises) {
  Synthesizer synth = *Synthesizer::Create(kRate);
  synth.SetPatch(QuickRelease());
  synth.ControlChange(kSustainController, 127);
  synth.NoteOn(kA4, 100);
  synth.NoteOn(72, 100);
  PeakFrom(synth, 0.1);
  synth.NoteOff(kA4);
  synth.NoteOff(72);
  EXPECT_NEAR(PeakFrom(synth, 1.0), 2 * kFullCarrier, 0.02) << "both held a second after their key off";
  synth.ControlChange(kSustainController, 63);   // up: below 64
  EXPECT_LT(PeakFrom(synth, 0.5), kFullCarrier / 1000) << "released when the pedal rose";
  EXPECT_TRUE(synth.Silent());

  // A key let go before the pedal went down is not held; all notes off lets go of held ones.
  synth.NoteOn(kA4, 100);
  PeakFrom(synth, 0.1);
  synth.NoteOff(kA4);
  synth.ControlChange(kSustainController, 64);
  EXPECT_LT(PeakFrom(synth, 0.5), kFullCarrier / 1000) << "released before the pedal";
  synth.NoteOn(72, 100);
  synth.NoteOff(72);
  PeakFrom(synth, 0.2);
  synth.ControlChange(kAllNotesOffController, 0);
  EXPECT_LT(PeakFrom(synth, 0.5), kFullCarrier / 1000) << "all notes off, pedal still down";
}

// A DX7 voice assigns the breath and aftertouch nothing: its sound stays sample for sample.
TEST(Controllers, WhatAVoiceDoesNotAssignLeavesItsSamples) {
  Patch patch = testing::LoneCarrier();
  patch.lfo.pitch_depth = 40;
  patch.lfo.pitch_sensitivity = 3;
  const std::vector<float> plain = Play(patch, {});
  Synthesizer synth = *Synthesizer::Create(kRate);
  synth.SetPatch(patch);
  synth.ControlChange(kBreathController, 127);
  synth.ChannelPressure(127);
  synth.ControlChange(7, 0);   // volume: not the engine's
  synth.NoteOn(kA4, 100);
  std::vector<float> pressed(plain.size());
  synth.Render(pressed);
  EXPECT_EQ(pressed, plain);
}

}  // namespace
}  // namespace opalwing::synthesis
