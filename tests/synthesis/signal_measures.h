// Patches for the engine's tests: a patch with chosen operators and a note rendered
// to samples; and, from tests/support, what a listener would measure in them.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "synthesis/patch.h"
#include "synthesis/synthesizer.h"
#include "tests/support/signal_measures.h"

namespace opalwing::synthesis::testing {

// All operators at output level 0 (silent), ratio 1, instant envelope at full level,
// no modulation; algorithm 32 (every operator heard).
inline Patch SilentPatch() {
  Patch patch;
  patch.algorithm = kDx7AlgorithmTable[31];
  for (OperatorPatch& op : patch.operators) {
    op.envelope = {{99, 99, 99, 99}, {99, 99, 99, 0}};
    op.output_level = 0;
  }
  patch.lfo.pitch_depth = 0;
  patch.lfo.amp_depth = 0;
  return patch;
}

// Operator 1 alone, heard at full level.
inline Patch LoneCarrier() {
  Patch patch = SilentPatch();
  patch.operators[0].output_level = 99;
  return patch;
}

// The same for a 4-operator voice: every operator silent, ratio 1, attacking at once
// and holding at full level; algorithm 1 (OP1 the one carrier, so that it is heard at
// its own level: the firmware lowers the carriers of algorithms 5-8); no modulation.
inline Patch SilentFourOperatorPatch() {
  Patch patch;
  patch.family = PatchFamily::kFourOperator;
  patch.operator_count = 4;
  patch.algorithm = kFourOperatorAlgorithmTable[0];
  for (voices::FourOperatorOperator& op : patch.four_operator.operators) {
    op.attack_rate = 31;
    op.decay1_level = 15;
    op.decay2_rate = 0;
    op.release_rate = 15;
    op.output_level = 0;
  }
  patch.lfo.pitch_depth = 0;
  patch.lfo.amp_depth = 0;
  patch.lfo.four_operator_sensitivity = true;
  return patch;
}

// One carrier at full level, as a fraction of full scale.
inline constexpr double kFullCarrier = 1.0 / 20;

// Holds a note for hold_seconds, then renders release_seconds more after note off.
inline std::vector<float> RenderNote(const Patch& patch, int note, int velocity, double hold_seconds,
                                     double release_seconds = 0, double rate = 48000) {
  Synthesizer synth = *Synthesizer::Create(rate);
  synth.SetPatch(patch);
  synth.NoteOn(note, velocity);
  std::vector<float> samples(static_cast<std::size_t>(hold_seconds * rate));
  synth.Render(samples);
  if (release_seconds > 0) {
    synth.NoteOff(note);
    std::vector<float> tail(static_cast<std::size_t>(release_seconds * rate));
    synth.Render(tail);
    samples.insert(samples.end(), tail.begin(), tail.end());
  }
  return samples;
}

using opalwing::testing::Cents;
using opalwing::testing::ComponentAmplitude;
using opalwing::testing::Decibels;
using opalwing::testing::FrequencyBetween;
using opalwing::testing::MeasureFrequency;
using opalwing::testing::PeakAmplitude;
using opalwing::testing::SampleAt;
using opalwing::testing::SecondsUntilPeakFallsTo;
using opalwing::testing::SecondsUntilPeakReaches;

}  // namespace opalwing::synthesis::testing
