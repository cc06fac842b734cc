// What a keyboard's controllers do to the notes: the pitch bend, the modulation wheel,
// the breath controller and aftertouch, each as far as the voice lets it reach, and the
// sustain pedal (which the synthesizer keeps). The MIDI values arrive as they are sent
// (0-127, the bend 0-16383) and are held here as shares.
#pragma once

#include <cstdint>

#include "synthesis/bounded.h"

namespace opalwing::synthesis {

// The MIDI controller numbers the engine takes.
inline constexpr int kModulationWheelController = 1;
inline constexpr int kBreathController = 2;
inline constexpr int kSustainController = 64;
inline constexpr int kAllSoundOffController = 120;
inline constexpr int kAllNotesOffController = 123;
// The pedal is down from this value up, as MIDI has it.
inline constexpr int kSustainDownValue = 64;
inline constexpr int kBendCentre = 8192;   // the 14-bit bend at rest

// A DX7 voice carries no bend range nor wheel setting (the instrument keeps them for
// all voices): we chose 2 semitones, and the wheel reaching the LFO's pitch depth 99
// with no amplitude, as the instrument set to its wheel's full range on pitch plays.
inline constexpr int kDx7BendSemitones = 2;
inline constexpr int kDx7WheelPitchRange = 99;
inline constexpr int kNoPitchBias = 50;

// How far a voice lets the controllers reach.
struct ControllerPatch {
  Bounded<0, 12> bend_semitones = kDx7BendSemitones;
  Bounded<0, 99> wheel_pitch = kDx7WheelPitchRange;   // an LFO pitch depth 0-99
  Bounded<0, 99> wheel_amp = 0;                       // an LFO amplitude depth 0-99
  Bounded<0, 99> breath_pitch = 0;
  Bounded<0, 99> breath_amp = 0;
  Bounded<0, 99> breath_pitch_bias = kNoPitchBias;
  Bounded<0, 99> breath_eg_bias = 0;
};

// The controllers as last sent.
struct ControllerState {
  double bend = 0;     // -1 (the range down) to 1 (the range up)
  double wheel = 0;    // 0 to 1
  double breath = 0;   // 0 to 1
  // Until a breath controller sends, the breath biases nothing: a voice whose carriers
  // follow the breath still sounds from a keyboard alone.
  bool breath_heard = false;
  double aftertouch = 0;   // 0 to 1; no voice we read assigns it
  bool sustain = false;

  // A control change (0-127 each); false for a controller the engine does not take.
  bool TakeControl(int controller, int value);
  // A 14-bit bend 0-16383: down to the range at 0, up to it at 16383, none at 8192.
  void TakeBend(int value);
  void TakePressure(int value);
};

// The LFO depths (shares of 99) that the wheel and the breath ask for.
struct ControllerDepths {
  double pitch = 0;
  double amp = 0;
};
ControllerDepths ControllerLfoDepths(const ControllerPatch& patch, const ControllerState& state);

// Octaves the bend and the breath's pitch bias move every ratio operator by. We chose
// the bias to reach 12 semitones either way at 0 and 99, with the breath at full.
double ControllerPitchOctaves(const ControllerPatch& patch, const ControllerState& state);

// Units an operator of that EG bias sensitivity 0-7 is held down by, under no breath:
// at sensitivity 7 and EG bias 99 by as much as the amplitude modulation's deepest
// (95.6 dB), less in proportion to both and to the breath.
std::int32_t BreathBiasUnits(const ControllerPatch& patch, const ControllerState& state, int eg_bias_sensitivity);

}  // namespace opalwing::synthesis
