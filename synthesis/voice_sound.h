// What a voice's parameters sound like, asked of the engine's own planners and laws:
// times in seconds, levels in dB, frequencies in Hz, depths in cents and dB. The
// translation by sound carries a voice from one family to the other through these
// alone, so that each law stands once, here in synthesis/, and the player and the
// translation cannot part.
#pragma once

#include <array>
#include <cstddef>

#include "synthesis/patch.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {

// dB of the quietest level the scale holds (level units 0), which stands for silence.
inline constexpr double kSilenceDecibels = -95.6;

// An operator's envelope as heard, EG shift included: what each stage aims for and
// how fast it goes there.
struct EnvelopeSound {
  double attack_seconds = 0;                          // key on to 3 dB under the attack's level
  std::array<double, 4> level_decibels{};             // each stage's target, dB under full
  std::array<double, 3> fall_decibels_per_second{};   // decay 1, decay 2, release; 0 holds
};

struct OperatorSound {
  EnvelopeSound envelope;
  // Output level, level scaling, velocity and the algorithm's lowering of carriers:
  // dB under full (kSilenceDecibels or less for an operator that is off).
  double level_decibels = 0;
  double hz = 0;
  bool fixed = false;
  Waveform waveform = Waveform::kW1;
};

// Operator k (0 = OP1) of patch for a played note and velocity.
OperatorSound SoundOfOperator(const Patch& patch, std::size_t k, int note, int velocity);

// dB by which a modulator at full output moves its carrier's phase further in a
// family than a six-operator voice's does, and the same for feedback.
double ModulatorDeviationDecibels(PatchFamily family);
double FeedbackDeviationDecibels(PatchFamily family);

struct LfoSound {
  double hz = 0;
  double full_depth_seconds = 0;   // key on to the LFO's full depth
  double vibrato_cents = 0;        // either way, at the voice's depth and sensitivity
  // The share 0-1 of an operator's amplitude sensitivity that the depth gives.
  double amp_share = 0;
};
LfoSound SoundOfLfo(const Patch& patch);

// dB the LFO takes away at its lowest point from an operator of the family at an
// amplitude modulation sensitivity 0-3 and full depth.
double TremoloDecibels(PatchFamily family, int sensitivity);

}  // namespace opalwing::synthesis
