// Six-operator voices read through the record layouts of sysex/: the 155-byte single
// voice record and the packed 128-byte bank voice record. A value beyond its
// parameter's range (dumps in the wild carry them) is taken as the nearest value in
// range, as a player must play every voice it can list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "synthesis/patch.h"
#include "sysex/voice_records.h"

namespace opalwing::synthesis {

namespace dx7_detail {

inline int Limit(std::uint8_t value, int highest) { return std::min<int>(value, highest); }

template <typename Layout>
OperatorPatch ReadOperator(std::span<const std::uint8_t, Layout::kOperatorStride> block) {
  OperatorPatch op;
  for (std::size_t i = 0; i < 4; ++i) {
    op.envelope.rates[i] = static_cast<std::uint8_t>(Limit(Layout::kEgRates[i].Read(block), 99));
    op.envelope.levels[i] = static_cast<std::uint8_t>(Limit(Layout::kEgLevels[i].Read(block), 99));
  }
  op.scaling.break_point = Limit(Layout::kBreakPoint.Read(block), 99);
  op.scaling.left_depth = Limit(Layout::kLeftDepth.Read(block), 99);
  op.scaling.right_depth = Limit(Layout::kRightDepth.Read(block), 99);
  op.scaling.left_curve = static_cast<ScalingCurve>(Limit(Layout::kLeftCurve.Read(block), 3));
  op.scaling.right_curve = static_cast<ScalingCurve>(Limit(Layout::kRightCurve.Read(block), 3));
  op.rate_scaling = Limit(Layout::kRateScaling.Read(block), 7);
  op.amp_mod_sensitivity = Limit(Layout::kAmpModSensitivity.Read(block), 3);
  op.velocity_sensitivity = Limit(Layout::kVelocitySensitivity.Read(block), 7);
  op.output_level = Limit(Layout::kOutputLevel.Read(block), 99);
  op.fixed_frequency = Layout::kOscillatorMode.Read(block) & 1;
  op.coarse = Layout::kCoarse.Read(block) & 31;  // the instrument reads five bits
  op.fine = Limit(Layout::kFine.Read(block), 99);
  op.detune = Limit(Layout::kDetune.Read(block), 14);
  return op;
}

}  // namespace dx7_detail

// Layout: Dx7SingleLayout or Dx7BankLayout.
template <typename Layout>
Patch ReadDx7Patch(std::span<const std::uint8_t, Layout::kRecordBytes> record) {
  using dx7_detail::Limit;
  Patch patch;
  patch.operator_count = kDx7Operators;
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    // Block 0 holds OP6.
    patch.operators[kDx7Operators - 1 - block] =
        dx7_detail::ReadOperator<Layout>(OperatorBlock<Layout, const std::uint8_t>(record, block));
  }
  patch.algorithm = kDx7AlgorithmTable[Layout::kAlgorithm.Read(record) & 31];
  patch.feedback = Layout::kFeedback.Read(record) & 7;
  patch.key_sync = Layout::kKeySync.Read(record) & 1;
  for (std::size_t i = 0; i < 4; ++i) {
    patch.pitch_envelope.rates[i] = static_cast<std::uint8_t>(Limit(Layout::kPitchEgRates[i].Read(record), 99));
    patch.pitch_envelope.levels[i] = static_cast<std::uint8_t>(Limit(Layout::kPitchEgLevels[i].Read(record), 99));
  }
  patch.lfo.speed = Limit(Layout::kLfoSpeed.Read(record), 99);
  patch.lfo.delay = Limit(Layout::kLfoDelay.Read(record), 99);
  patch.lfo.pitch_depth = Limit(Layout::kPitchModDepth.Read(record), 99);
  patch.lfo.amp_depth = Limit(Layout::kAmpModDepth.Read(record), 99);
  patch.lfo.sync = Layout::kLfoSync.Read(record) & 1;
  patch.lfo.wave = static_cast<LfoWave>(Limit(Layout::kLfoWave.Read(record), 5));
  patch.lfo.pitch_sensitivity = Limit(Layout::kPitchModSensitivity.Read(record), 7);
  patch.transpose = Limit(Layout::kTranspose.Read(record), 48);
  return patch;
}

}  // namespace opalwing::synthesis
