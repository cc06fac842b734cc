// The low-frequency oscillator, one for all notes as on the instrument: six waves,
// speed, delay and sync. Advanced a block at a time; its value holds for the block.
#pragma once

#include <cstdint>

#include "synthesis/patch.h"

namespace opalwing::synthesis {

// Hz for a speed 0-99. We chose an exponential curve between the instrument's
// documented ends, about 0.06 Hz at 0 and 50 Hz at 99.
double LfoHz(int speed);
// Seconds from key on until the LFO starts for a delay 0-99 (then it fades in over
// the same time again). We chose a square-law curve up to 5 s at 99.
double LfoDelaySeconds(int delay);

class Lfo {
 public:
  void Configure(const LfoPatch& patch, double sample_rate);
  // Key on: the delay starts again, and with sync the wave too.
  void KeyOn();
  // Moves on by samples; afterwards Value() is the wave (-1 to 1) and Fade() how much
  // of it the delay lets through (0 to 1).
  void Advance(int samples);
  double Value() const { return value_; }
  double Fade() const { return fade_; }

 private:
  double WaveAt(std::uint32_t phase);

  LfoPatch patch_{};
  double sample_rate_ = 48000;
  std::uint32_t phase_ = 0;
  std::uint32_t increment_ = 0;   // per sample, 2^32 = one cycle
  double delay_samples_ = 0;
  double since_key_on_ = 0;       // samples
  double value_ = 0;
  double fade_ = 1;
  double held_ = 0;               // the sample-and-hold value
  std::uint32_t random_ = 0x2545F491u;
};

}  // namespace opalwing::synthesis
