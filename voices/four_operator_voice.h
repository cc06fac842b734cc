// A 4-operator voice (DX21, DX27, DX100, DX11, TX81Z) in its own instruments' terms,
// every parameter limited to its range where the voice is read (see bounded.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "sysex/voice_records.h"
#include "voices/bounded.h"
#include "voices/waves.h"

namespace opalwing::voices {

struct FourOperatorOperator {
  Parameter<0, 31> attack_rate = 31;
  Parameter<0, 31> decay1_rate = 0;
  Parameter<0, 15> decay1_level = 15;   // 15 = holds at full level
  Parameter<0, 31> decay2_rate = 0;     // 0 = holds at the decay 1 level
  Parameter<0, 15> release_rate = 15;
  Parameter<0, 99> level_scaling = 0;
  Bounded<0, 3> rate_scaling = 0;
  Parameter<0, 7> eg_bias_sensitivity = 0;
  Parameter<0, 1> amp_mod_enable = 0;
  Parameter<0, 7> velocity_sensitivity = 0;
  Parameter<0, 99> output_level = 0;
  Bounded<0, 63> frequency = 4;         // ratio 1.00
  Parameter<0, 6> detune = 3;           // 3 = none
  // The TX81Z's additions; a voice of another instrument holds these values.
  Bounded<0, 15> fine = 0;
  bool fixed_frequency = false;
  Bounded<0, 7> fixed_range = 0;
  BoundedWaveform waveform = Waveform::kW1;
  Bounded<0, 3> eg_shift = 0;           // 0 = the envelope's whole reach; 1-3 = 48, 24, 12 dB
};

// The operator (0 = OP1) that a 4-operator record keeps at storage index s.
constexpr std::size_t OperatorOfStorage(std::size_t s) {
  const auto at = std::find(kFourOpStorageOfOperator.begin(), kFourOpStorageOfOperator.end(), s);
  if (at == kFourOpStorageOfOperator.end()) RefuseIndex("storage index past the operators");
  return static_cast<std::size_t>(at - kFourOpStorageOfOperator.begin());
}

inline constexpr int kPitchLevelNoChange = 50;   // a pitch envelope level, either family

// The DX21's pitch envelope: rates 1-3 and levels 1-3.
struct FourOperatorPitchEnvelope {
  std::array<Parameter<0, 99>, 3> rates{};
  std::array<Parameter<0, 99>, 3> levels{};

  // The DX27 and DX100, which have none, leave six zeros where the DX21 keeps it:
  // those are taken as no pitch envelope.
  constexpr bool Held() const {
    const auto zero = [](const Parameter<0, 99>& v) { return v.Stored() == 0; };
    return !(std::all_of(rates.begin(), rates.end(), zero) && std::all_of(levels.begin(), levels.end(), zero));
  }
};

struct FourOperatorVoice {
  // operators[0] is OP1.
  std::array<FourOperatorOperator, kFourOpOperators> operators{};
  Bounded<0, 7> algorithm = 0;          // 0 = algorithm 1
  Parameter<0, 7> feedback = 0;
  Parameter<0, 99> lfo_speed = 35;
  Parameter<0, 99> lfo_delay = 0;
  Parameter<0, 99> pitch_mod_depth = 0;
  Parameter<0, 99> amp_mod_depth = 0;
  bool lfo_sync = false;
  BoundedLfoWave lfo_wave = LfoWave::kTriangle;
  Parameter<0, 7> pitch_mod_sensitivity = 0;
  Parameter<0, 3> amp_mod_sensitivity = 0;
  Parameter<0, 48> transpose = 24;      // 24 = as played
  FourOperatorPitchEnvelope pitch_envelope{};
  // What the player's controllers reach: the bend in semitones, the wheel's and the
  // breath's LFO depths, the breath's pitch bias (50 = none) and its EG bias.
  Parameter<0, 12> pitch_bend_range = 2;
  Parameter<0, 99> wheel_pitch_range = 0;
  Parameter<0, 99> wheel_amp_range = 0;
  Parameter<0, 99> breath_pitch_range = 0;
  Parameter<0, 99> breath_amp_range = 0;
  Parameter<0, 99> breath_pitch_bias = 50;
  Parameter<0, 99> breath_eg_bias = 0;
  // Whether the voice came with the TX81Z's additions: a bank record always holds
  // them, a single voice only beside its additional block.
  bool tx81z_additions = false;
  Bounded<0, 7> reverb_rate = 0;
  std::array<std::uint8_t, kVoiceNameBytes> name{};
};

// The DX7 curve a 4-operator level scaling is written with in DX9 data: the falling
// exponential curve from C1 (break point 15) upwards. The instruments' own curve, which
// the engine plays, is another (synthesis/four_operator_note.cpp); the translation by
// sound fits a DX9 voice's depth on this curve to it.
inline constexpr int kFourOperatorScalingBreakPoint = 15;
inline constexpr int kFourOperatorScalingCurve = 1;   // -EXP, as DX7 voice data numbers its curves

}  // namespace opalwing::voices
