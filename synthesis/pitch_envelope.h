// The pitch envelope: four rates and four levels like an operator's, but in octaves.
// Level 50 leaves the pitch alone; 0 and 99 are four octaves down and up (we chose a
// straight line between). It moves at a constant number of octaves a second.
// Advanced a block at a time, in double.
#pragma once

#include "synthesis/envelope.h"

namespace opalwing::synthesis {

// Octaves away from the played pitch for a level 0-99.
double PitchLevelOctaves(int level);
// Octaves a second at a rate 0-99: eight octaves in the time an operator's envelope
// falls its whole scale at the same rate.
double PitchOctavesPerSecond(int rate);

class PitchEnvelope {
 public:
  void Start(const EnvelopeSettings& settings);
  void Release();
  void Advance(double seconds);
  double Octaves() const { return octaves_; }

 private:
  void Enter(int stage);
  EnvelopeSettings settings_{{99, 99, 99, 99}, {50, 50, 50, 50}};
  double octaves_ = 0;
  double target_ = 0;
  double speed_ = 0;
  int stage_ = 4;   // 0-2 toward levels 1-3, 3 toward level 4, 4 holding
  bool started_ = false;
};

}  // namespace opalwing::synthesis
