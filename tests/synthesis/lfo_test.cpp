// The LFO as a listener hears it: its speed, the depth of vibrato each pitch
// sensitivity gives, the delay, the shape of each wave, tremolo, a note keeping its
// own patch's LFO, and modulation that leaves no steps behind.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "synthesis/lfo.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

using testing::Cents;
using testing::FrequencyBetween;

constexpr double kRate = 48000;

// A lone carrier at 440 Hz under the LFO.
Patch UnderLfo(LfoWave wave, int speed, int pitch_depth, int pitch_sensitivity, int amp_depth = 0,
               int amp_sensitivity = 0) {
  Patch patch = testing::LoneCarrier();
  patch.lfo = {speed, 0, pitch_depth, amp_depth, true, wave, pitch_sensitivity};
  patch.operators[0].amp_mod_sensitivity = amp_sensitivity;
  return patch;
}

// Hz of the LFO as its wave runs: its rising zero crossings over seconds.
double MeasuredLfoHz(int speed, double seconds) {
  LfoPatch patch;
  patch.speed = speed;
  patch.wave = LfoWave::kSine;
  Lfo lfo;
  lfo.Configure(patch, kRate);
  lfo.KeyOn();
  double previous = lfo.Value();
  double first = -1;
  double last = -1;
  int crossings = 0;
  for (long i = 1; i < static_cast<long>(seconds * kRate); ++i) {
    lfo.Advance(1);
    if (previous < 0 && lfo.Value() >= 0) {
      if (first < 0) first = static_cast<double>(i); else ++crossings;
      last = static_cast<double>(i);
    }
    previous = lfo.Value();
  }
  return crossings > 0 ? crossings * kRate / (last - first) : 0;
}

TEST(Lfo, SpeedFollowsTheInstrument) {
  // Hz as the two measurements of the instrument give it (a range where they differ),
  // and 5 % either side of that.
  struct SpeedCase {
    int speed;
    double lowest_hz;
    double highest_hz;
  };
  for (const SpeedCase& c : {SpeedCase{0, 0.06, 0.06}, SpeedCase{10, 1.6, 1.6}, SpeedCase{20, 3.2, 3.3},
                             SpeedCase{35, 5.6, 5.8}, SpeedCase{50, 7.9, 8.3}, SpeedCase{70, 13, 16},
                             SpeedCase{99, 24, 47}}) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
    const double hz = MeasuredLfoHz(c.speed, c.speed == 0 ? 40.0 : 4.0);
    EXPECT_GT(hz, c.lowest_hz * 0.95);
    EXPECT_LT(hz, c.highest_hz * 1.05);
  }
}

TEST(Lfo, VibratoAtFullDepthIsAsWideAsEachSensitivityGivesOnTheInstrument) {
  // Peak to peak at depth 99, within 5 %; half as wide at depth 50 (sensitivity 7).
  struct DepthCase {
    int depth;
    int sensitivity;
    double cents;
  };
  for (const DepthCase& c : {DepthCase{99, 1, 90}, DepthCase{99, 2, 180}, DepthCase{99, 3, 300},
                             DepthCase{99, 4, 518}, DepthCase{99, 5, 850}, DepthCase{99, 6, 1400},
                             DepthCase{99, 7, 2400}, DepthCase{50, 7, 2400 * 50 / 99.0}, DepthCase{99, 0, 0},
                             DepthCase{0, 7, 0}}) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth << ", sensitivity " << c.sensitivity);
    // A square wave at speed 5 (0.8 Hz): down for the first half cycle, up for the second.
    const std::vector<float> s =
        testing::RenderNote(UnderLfo(LfoWave::kSquare, 5, c.depth, c.sensitivity), 69, 127, 1.25);
    const double cycle = 1 / LfoHz(5);
    const double down = FrequencyBetween(s, 0.05 * cycle, 0.45 * cycle);
    const double up = FrequencyBetween(s, 0.55 * cycle, 0.95 * cycle);
    EXPECT_NEAR(Cents(up, down), c.cents, c.cents * 0.05 + 1);
  }
}

// Cents of vibrato peak to peak in the first whole LFO cycle from seconds on (a
// square wave, down in each cycle's first half).
double VibratoAround(const std::vector<float>& s, double seconds, double cycle) {
  seconds = std::ceil(seconds / cycle) * cycle;
  const double down = FrequencyBetween(s, seconds, seconds + 0.4 * cycle);
  const double up = FrequencyBetween(s, seconds + 0.5 * cycle, seconds + 0.9 * cycle);
  return Cents(up, down);
}

// Seconds from key on until the delay first lets some of the LFO through, and until
// it lets all of it through.
struct DelayTimes {
  double onset = -1;
  double full = -1;
};
DelayTimes MeasuredDelay(int delay) {
  LfoPatch patch;
  patch.delay = delay;
  Lfo lfo;
  lfo.Configure(patch, kRate);
  lfo.KeyOn();
  DelayTimes times;
  for (long block = 1; block * 64 < 10 * static_cast<long>(kRate) && times.full < 0; ++block) {
    lfo.Advance(64);
    const double seconds = static_cast<double>(block * 64) / kRate;
    if (times.onset < 0 && lfo.Fade() > 0) times.onset = seconds;
    if (lfo.Fade() >= 1) times.full = seconds;
  }
  return times;
}

TEST(Lfo, DelayComesInAfterTheInstrumentsTimes) {
  // Full depth on the instrument (s; a range where the measurements differ), and the
  // delay-99 onset about 2.7 s; we hold each to 5 % beyond. Each 16 steps less of
  // delay halve its time on the instrument, not the straight line a fader would give.
  struct DelayCase {
    int delay;
    double full_from;
    double full_to;
  };
  for (const DelayCase& c : {DelayCase{40, 0.42, 0.8}, DelayCase{60, 1.1, 1.45}, DelayCase{99, 3.24, 3.96}}) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay);
    const DelayTimes times = MeasuredDelay(c.delay);
    EXPECT_GT(times.onset, 0.0) << "held back at first";
    EXPECT_GE(times.full, c.full_from * 0.95);
    EXPECT_LE(times.full, c.full_to * 1.05);
  }
  EXPECT_NEAR(MeasuredDelay(99).onset, 2.7, 2.7 * 0.05);
  EXPECT_EQ(MeasuredDelay(0).full, 64 / kRate) << "delay 0: full depth at once";
}

TEST(Lfo, DelayNinetyNineReachesFullDepthInTheInstrumentsTime) {
  // About 3.6 s on the instrument; we hold to 10 %.
  Patch patch = UnderLfo(LfoWave::kSquare, 30, 99, 7);
  patch.lfo.delay = 99;
  const double cycle = 1 / LfoHz(30);
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, 5.0);
  EXPECT_LT(VibratoAround(s, 0.2, cycle), 10) << "held back at first";
  EXPECT_LT(VibratoAround(s, 3.6 * 0.9 - 2 * cycle, cycle), 2400 * 0.98) << "not yet full";
  EXPECT_NEAR(VibratoAround(s, 3.6 * 1.1, cycle), 2400, 30) << "full";
  patch.lfo.delay = 0;
  const std::vector<float> at_once = testing::RenderNote(patch, 69, 127, 0.5);
  EXPECT_NEAR(VibratoAround(at_once, 0.0, cycle), 2400, 30);
}

TEST(Lfo, EachWaveHasItsShape) {
  // The pitch (octaves, full vibrato at sensitivity 7) at each eighth of the first
  // cycle after key on, as each wave moves it on the instrument: triangle from the top
  // down, saw down from the top, saw up from the bottom, square down then up, sine from
  // the middle up.
  struct WaveCase {
    LfoWave wave;
    const char* name;
    std::array<double, 4> octaves;   // at 1/8, 3/8, 5/8 and 7/8 of the cycle
  };
  for (const WaveCase& c : {WaveCase{LfoWave::kTriangle, "triangle", {0.5, -0.5, -0.5, 0.5}},
                            WaveCase{LfoWave::kSawDown, "saw down", {0.75, 0.25, -0.25, -0.75}},
                            WaveCase{LfoWave::kSawUp, "saw up", {-0.75, -0.25, 0.25, 0.75}},
                            WaveCase{LfoWave::kSquare, "square", {-1, -1, 1, 1}},
                            WaveCase{LfoWave::kSine, "sine", {0.707, 0.707, -0.707, -0.707}}}) {
    SCOPED_TRACE(c.name);
    const double cycle = 1 / LfoHz(5);
    const std::vector<float> s = testing::RenderNote(UnderLfo(c.wave, 5, 99, 7), 69, 127, cycle);
    for (std::size_t eighth = 0; eighth < 4; ++eighth) {
      const double at = static_cast<double>(2 * eighth + 1) * cycle / 8;
      EXPECT_NEAR(std::log2(FrequencyBetween(s, at - 0.01, at + 0.01) / 440.0), c.octaves[eighth], 0.05)
          << "at " << 2 * eighth + 1 << "/8";
    }
  }
}

TEST(Lfo, SampleAndHoldHoldsEachCycleAndChangesBetween) {
  const double cycle = 1 / LfoHz(20);
  const std::vector<float> s = testing::RenderNote(UnderLfo(LfoWave::kSampleAndHold, 20, 99, 7), 69, 127, 8 * cycle);
  std::vector<double> held;
  for (int k = 1; k < 8; ++k) {
    const double first = FrequencyBetween(s, (k + 0.1) * cycle, (k + 0.45) * cycle);
    const double second = FrequencyBetween(s, (k + 0.55) * cycle, (k + 0.9) * cycle);
    EXPECT_NEAR(Cents(first, second), 0.0, 5.0) << "held through cycle " << k;
    held.push_back(first);
  }
  int changes = 0;
  for (std::size_t k = 1; k < held.size(); ++k) changes += std::fabs(Cents(held[k], held[k - 1])) > 20;
  EXPECT_GE(changes, 5) << "a new value most cycles";
}

TEST(Lfo, AmplitudeModulationOnlyTakesLevelAwayAsSensitivityAllows) {
  // The square's second half is its top: no level taken away. Its first half takes
  // the full amount away: 48 dB at sensitivity 3 and depth 99.
  Patch patch = UnderLfo(LfoWave::kSquare, 40, 0, 0, 99, 3);
  const double cycle = 1 / LfoHz(40);
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, cycle);
  const auto at = [&](double share) { return testing::SampleAt(share * cycle); };
  const double full = testing::kFullCarrier;
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(s, at(0.6), at(0.9)) / full), 0.0, 0.1);
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(s, at(0.1), at(0.4)) / full), -48.0 * 0.7526 / 0.75, 0.5);
  patch.operators[0].amp_mod_sensitivity = 0;
  const std::vector<float> deaf = testing::RenderNote(patch, 69, 127, cycle);
  EXPECT_NEAR(testing::Decibels(testing::PeakAmplitude(deaf, at(0.1), at(0.4)) / full), 0.0, 0.1);
}

TEST(Lfo, ModulationReachesEachValueAtTheEndOfItsRamp) {
  // A square tremolo (48 dB at sensitivity 3, depth 99) rises from its bottom to its
  // top half a cycle after key on, 3692 samples in at speed 40 (6.5 Hz). The amplitude
  // is ramped across each quarter block: across the one that holds that moment
  // (samples 3680-3695) it is half-way, 24 dB under the top, at the quarter's middle,
  // within 8 samples of that moment (the measuring tone peaks every 8 samples). A ramp
  // that aimed at each quarter's start instead would be there 16 samples late.
  Patch patch = UnderLfo(LfoWave::kSquare, 40, 0, 0, 99, 3);
  OperatorPatch& op = patch.operators[0];
  op.fixed_frequency = true;
  op.coarse = 3;
  op.fine = 78;   // 6026 Hz: a peak every 8 samples
  const std::vector<float> s = testing::RenderNote(patch, 69, 127, 0.1);
  const double half_way = testing::kFullCarrier * std::pow(10.0, -24 / 20.0);
  const double reached = testing::SecondsUntilPeakReaches(s, 480, half_way, 8) * kRate + 480;
  EXPECT_NEAR(reached, 0.5 / LfoHz(40) * kRate, 8);
}

TEST(Lfo, ANoteKeepsItsPatchsLfoWhenAnotherVoiceIsChosen) {
  // A note under a slow square vibrato (an octave either way) goes on with it after a
  // voice without vibrato is chosen; a note of that voice has none.
  const Patch vibrato = UnderLfo(LfoWave::kSquare, 5, 99, 7);
  const Patch still = UnderLfo(LfoWave::kSquare, 99, 0, 0);
  const double cycle = 1 / LfoHz(5);
  Synthesizer synth = *Synthesizer::Create(kRate);
  synth.SetPatch(vibrato);
  synth.NoteOn(69, 127);
  std::vector<float> first(testing::SampleAt(cycle / 4));
  synth.Render(first);
  synth.SetPatch(still);
  synth.NoteOn(93, 127);   // two octaves up, 1760 Hz
  synth.NoteOff(93);
  std::vector<float> rest(testing::SampleAt(cycle * 3 / 4));
  synth.Render(rest);
  // 220 Hz in the first half cycle, 880 Hz in the second: the notes are apart enough
  // to measure the first alone once the second has ended.
  EXPECT_NEAR(FrequencyBetween(first, 0.05, cycle / 4), 220.0, 1.0);
  EXPECT_NEAR(FrequencyBetween(rest, cycle * 0.4, cycle * 0.7), 880.0, 1.0);
}

// The strongest component within 24 Hz of hz, over one second from sample from.
double StrongestNear(const std::vector<float>& s, std::size_t from, double hz) {
  double strongest = 0;
  for (double at = hz - 24; at <= hz + 24; at += 1) {
    strongest = std::max(strongest, testing::ComponentAmplitude(s, from, 48000, at, kRate));
  }
  return strongest;
}

TEST(Lfo, ModulationIsRampedSoThatNoStepsAreHeard) {
  // Changing pitch or level once a block (every 64 samples, 750 Hz at 48 kHz) puts
  // tones beside the note plus and minus 750 Hz, themselves split by the LFO's 8 Hz.
  // Stepped, they stand 53 dB (tremolo) and 68 dB (vibrato) under the note here;
  // ramped, we hold them 80 dB under it, well past the 60 dB that a listener needs.
  struct ZipperCase {
    const char* name;
    Patch patch;
  };
  // A fast, deep tremolo (speed 90, 29 dB) bends most within each block.
  for (const ZipperCase& c : {ZipperCase{"tremolo", UnderLfo(LfoWave::kSine, 50, 0, 0, 99, 3)},
                              ZipperCase{"fast deep tremolo", UnderLfo(LfoWave::kSine, 90, 0, 0, 60, 3)},
                              ZipperCase{"vibrato", UnderLfo(LfoWave::kSine, 50, 99, 5)}}) {
    SCOPED_TRACE(c.name);
    const std::vector<float> s = testing::RenderNote(c.patch, 81, 127, 1.2);   // 880 Hz
    const double heard = testing::PeakAmplitude(s, 4800, s.size());
    for (double hz : {880.0 - 750, 880.0 + 750, 880.0 + 1500}) {
      EXPECT_LT(testing::Decibels(StrongestNear(s, 4800, hz) / heard), -80) << hz << " Hz";
    }
  }
}

}  // namespace
}  // namespace opalwing::synthesis
