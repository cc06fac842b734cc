/*
 * Builds the engine's Patch from a typed voice of either family. Both builders begin with a
 * default Patch and overwrite what their family has, so a field they leave alone keeps its
 * default. Six-operator voices have each operator converted into patch.operators, while
 * four-operator voices are copied whole into patch.four_operator and mark the family.
 */
#include "synthesis/voice_patch.h"

namespace opalwing::synthesis {
namespace {

// Serves both the operators' envelopes and the DX7's pitch envelope, which share the form of four
// rates and four levels.
EnvelopeSettings EnvelopeOf(const voices::Dx7Envelope& envelope) {
  EnvelopeSettings settings;
  for (std::size_t i = 0; i < 4; ++i) {
    settings.rates[i] = envelope.rates[i];
    settings.levels[i] = envelope.levels[i];
  }
  return settings;
}

OperatorPatch OperatorPatchOf(const voices::Dx7Operator& op) {
  OperatorPatch patch;
  patch.envelope = EnvelopeOf(op.envelope);
  patch.scaling.break_point = op.break_point;
  patch.scaling.left_depth = op.left_depth;
  patch.scaling.right_depth = op.right_depth;
  // The number passes unchanged through int into the enum, so the voice's curve numbers must agree
  // with ScalingCurve's values.
  patch.scaling.left_curve = static_cast<ScalingCurve>(static_cast<int>(op.left_curve));
  patch.scaling.right_curve = static_cast<ScalingCurve>(static_cast<int>(op.right_curve));
  patch.rate_scaling = op.rate_scaling;
  patch.amp_mod_sensitivity = op.amp_mod_sensitivity;
  patch.velocity_sensitivity = op.velocity_sensitivity;
  patch.output_level = op.output_level;
  patch.fixed_frequency = op.oscillator_mode != 0;
  patch.coarse = op.coarse;
  patch.fine = op.fine;
  patch.detune = op.detune;
  return patch;
}

// The DX21's pitch envelope, rates 1-3 and levels 1-3: the note starts and ends at
// level 3 and holds at level 2.
EnvelopeSettings PitchEnvelopeOf(const voices::FourOperatorPitchEnvelope& envelope) {
  // A voice without a pitch envelope gets the one a fresh Patch has.
  if (!envelope.Held()) return Patch{}.pitch_envelope;
  const auto& r = envelope.rates;
  const auto& l = envelope.levels;
  // Stage 3 runs from level 2 to level 2, so the pitch stays put while the key is down, and rate 3
  // becomes the release. Rates 80, 60, 40 with levels 70, 50, 45 give rates 80, 60, 99, 40 and
  // levels 70, 50, 50, 45.
  return EnvelopeSettings{{r[0], r[1], 99, r[2]}, {l[0], l[1], l[1], l[2]}};
}

}  // namespace

Patch MakeDx7Patch(const voices::Dx7Voice& voice) {
  Patch patch;
  patch.operator_count = kDx7Operators;
  for (std::size_t k = 0; k < kDx7Operators; ++k) patch.operators[k] = OperatorPatchOf(voice.operators[k]);
  // The voice's number indexes the table directly, counted from 0 and with no check here, so it
  // must already be in range.
  patch.algorithm = kDx7AlgorithmTable[static_cast<std::size_t>(static_cast<int>(voice.algorithm))];
  patch.feedback = voice.feedback;
  patch.key_sync = voice.key_sync != 0;
  patch.pitch_envelope = EnvelopeOf(voice.pitch_envelope);
  patch.lfo.speed = voice.lfo_speed;
  patch.lfo.delay = voice.lfo_delay;
  patch.lfo.pitch_depth = voice.pitch_mod_depth;
  patch.lfo.amp_depth = voice.amp_mod_depth;
  patch.lfo.sync = voice.lfo_sync != 0;
  patch.lfo.wave = static_cast<LfoWave>(static_cast<int>(voice.lfo_wave));
  patch.lfo.pitch_sensitivity = voice.pitch_mod_sensitivity;
  patch.transpose = voice.transpose;
  return patch;
}

Patch MakeFourOperatorPatch(const voices::FourOperatorVoice& voice) {
  Patch patch;
  patch.family = PatchFamily::kFourOperator;
  patch.operator_count = static_cast<int>(kFourOpOperators);
  patch.four_operator.operators = voice.operators;
  // One sensitivity serves the whole voice here, where a DX7 voice has one for each operator.
  patch.four_operator.amp_mod_sensitivity = voice.amp_mod_sensitivity;
  patch.algorithm = kFourOperatorAlgorithmTable[static_cast<std::size_t>(static_cast<int>(voice.algorithm))];
  patch.feedback = voice.feedback;
  patch.key_sync = true;   // the chips start every operator's phase at key on
  patch.lfo.speed = voice.lfo_speed;
  patch.lfo.delay = voice.lfo_delay;
  patch.lfo.pitch_depth = voice.pitch_mod_depth;
  patch.lfo.amp_depth = voice.amp_mod_depth;
  patch.lfo.sync = voice.lfo_sync;
  patch.lfo.wave = voice.lfo_wave;
  patch.lfo.pitch_sensitivity = voice.pitch_mod_sensitivity;
  // LFO laws such as VibratoReachOctaves are handed the LFO part alone, without the patch's
  // family, so the part has to carry this itself.
  patch.lfo.four_operator_sensitivity = true;
  patch.pitch_envelope = PitchEnvelopeOf(voice.pitch_envelope);
  patch.transpose = voice.transpose;
  // Only this family fills in the controllers; a DX7 patch keeps the defaults. The names must stay
  // in ControllerPatch's order of declaration, or this does not compile.
  patch.controllers = ControllerPatch{.bend_semitones = voice.pitch_bend_range,
                                      .wheel_pitch = voice.wheel_pitch_range,
                                      .wheel_amp = voice.wheel_amp_range,
                                      .breath_pitch = voice.breath_pitch_range,
                                      .breath_amp = voice.breath_amp_range,
                                      .breath_pitch_bias = voice.breath_pitch_bias,
                                      .breath_eg_bias = voice.breath_eg_bias};
  return patch;
}

}  // namespace opalwing::synthesis
