// The low-frequency oscillator: six waves, speed, delay and sync. Notes of one patch
// share one, as on the instrument; a note keeps its patch's LFO when another patch is
// chosen. Advanced a quarter of a block at a time (block.h); the voices ramp its pitch
// across the block and its amplitude across each quarter.
#pragma once

#include <cstdint>

#include "synthesis/controllers.h"
#include "synthesis/patch.h"

namespace opalwing::synthesis {

// Hz for a speed 0-99. Where the two measurements of the instrument agree (Hz):
//   speed      0     10   20       35       50       70     99
//   measured   0.06  1.6  3.2-3.3  5.6-5.8  7.9-8.3  13-16  24-47
//   here       0.06  1.6  3.25     5.7      8.1      14.7   34.9
// A straight line of 0.1625 Hz a step up to 50, then doubling every 23.3 steps. At
// the top the measurements differ (24 and 47 Hz); we continue the curve through the
// points where they agree, which lands between them, rather than side with either.
double LfoHz(int speed);

// How the LFO comes in after key on for a delay 0-99: held back for onset seconds,
// then fading in (in a straight line of depth) over fade seconds. 0 is no delay.
// The instrument counts up at a speed that doubles every 16 steps of the delay (from
// 99 down), the steps between at 16/16 to 31/16 of their octave's first; the
// counter's first half holds the LFO back, its second fades it in at that speed
// rounded down to a multiple of 128 (at least 128, four times the slowest). Measured
// beside what this gives (s):
//   delay          40             60             99
//   full depth     0.42-0.8       1.1-1.45       -     (onset about 2.7)
//   here           0.42           1.13           3.33  (onset 2.66)
struct LfoDelay {
  double onset_seconds = 0;
  double fade_seconds = 0;
};
LfoDelay LfoDelayOf(int delay);

// Octaves either way that the wave at its peak moves a ratio operator's pitch, at the
// patch's depth and pitch sensitivity.
double VibratoReachOctaves(const LfoPatch& patch);

// The share 0-1 of each operator's amplitude sensitivity that the patch's depth takes
// away at the wave's lowest point, by its family's law.
double AmpDepthShare(const LfoPatch& patch);

// The patch's LFO speed in Hz and seconds from key on to full depth, by its family's laws.
double LfoSpeedHz(const LfoPatch& patch);
double LfoFullDepthSeconds(const LfoPatch& patch);

// What the LFO does to a note at one moment.
struct LfoModulation {
  double pitch_octaves = 0;   // added to every ratio operator's pitch
  double amp_share = 0;       // 0-1: the share of each operator's amplitude sensitivity
};

class Lfo {
 public:
  void Configure(const LfoPatch& patch, double sample_rate);
  // Key on: the delay starts again, and with sync the wave too.
  void KeyOn();
  // Moves on by samples.
  void Advance(int samples);
  // The wave (-1 to 1) and how much of it the delay lets through (0 to 1), now.
  double Value() const { return value_; }
  double Fade() const { return fade_; }
  // The modulation now, at the patch's depths and pitch sensitivity, or deeper where
  // the controllers ask for more: the deeper of the two counts, as on the instruments,
  // and the delay holds back the patch's depth only.
  LfoModulation Modulation(const ControllerDepths& controllers = {}) const;

 private:
  double WaveAt(std::uint32_t phase) const;

  LfoPatch patch_{};
  double sample_rate_ = 48000;
  std::uint32_t phase_ = 0;
  std::uint32_t increment_ = 0;   // per sample, 2^32 = one cycle
  double hold_samples_ = 0;       // the delay's onset
  double fade_samples_ = 0;       // and its fade-in
  double since_key_on_ = 0;       // samples
  double value_ = 0;
  double fade_ = 1;
  double held_ = 0;               // the sample-and-hold value
  double amp_depth_share_ = 0;   // AmpDepthShare of the patch
  std::uint32_t random_ = 0x2545F491u;
};

}  // namespace opalwing::synthesis
