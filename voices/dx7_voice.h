// A six-operator voice (DX7, DX9) in its own instruments' terms, every parameter
// limited to its range where the voice is read (see bounded.h).
#pragma once

#include <array>
#include <cstdint>

#include "sysex/voice_records.h"
#include "voices/bounded.h"

namespace opalwing::voices {

// Four rates and four levels, an operator's envelope or the pitch envelope.
struct Dx7Envelope {
  std::array<Parameter<0, 99>, 4> rates{};
  std::array<Parameter<0, 99>, 4> levels{};
};

struct Dx7Operator {
  Dx7Envelope envelope;
  Parameter<0, 99> break_point = 0;      // 0 = A-1, 39 = C3
  Parameter<0, 99> left_depth = 0;
  Parameter<0, 99> right_depth = 0;
  Parameter<0, 3> left_curve = 0;        // 0 -LIN, 1 -EXP, 2 +EXP, 3 +LIN
  Parameter<0, 3> right_curve = 0;
  Parameter<0, 7> rate_scaling = 0;
  Parameter<0, 3> amp_mod_sensitivity = 0;
  Parameter<0, 7> velocity_sensitivity = 0;
  Parameter<0, 99> output_level = 0;
  Parameter<0, 1> oscillator_mode = 0;   // 1 = fixed frequency
  Parameter<0, 31> coarse = 0;
  Parameter<0, 99> fine = 0;
  Parameter<0, 14> detune = 0;           // 7 = none
};

struct Dx7Voice {
  // operators[0] is OP1.
  std::array<Dx7Operator, kDx7Operators> operators{};
  Dx7Envelope pitch_envelope{};
  Parameter<0, 31> algorithm = 0;        // 0 = algorithm 1
  Parameter<0, 7> feedback = 0;
  Parameter<0, 1> key_sync = 0;
  Parameter<0, 99> lfo_speed = 0;
  Parameter<0, 99> lfo_delay = 0;
  Parameter<0, 99> pitch_mod_depth = 0;
  Parameter<0, 99> amp_mod_depth = 0;
  Parameter<0, 1> lfo_sync = 0;
  Parameter<0, 5> lfo_wave = 0;          // numbered as LfoWave (waves.h)
  Parameter<0, 7> pitch_mod_sensitivity = 0;
  Parameter<0, 48> transpose = 24;       // 24 = as played
  std::array<std::uint8_t, kVoiceNameBytes> name{};
};

}  // namespace opalwing::voices
