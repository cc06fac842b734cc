#include "voices/dx7_writing.h"

#include <algorithm>

namespace opalwing::voices {
namespace {

template <typename Series, typename Bytes>
void WriteEnvelope(const Dx7Envelope& envelope, const Series& rates, const Series& levels, Bytes bytes) {
  for (std::size_t i = 0; i < 4; ++i) {
    rates[i].Write(bytes, envelope.rates[i].Stored());
    levels[i].Write(bytes, envelope.levels[i].Stored());
  }
}

template <typename Layout>
void WriteOperator(const Dx7Operator& op, std::span<std::uint8_t, Layout::kOperatorStride> block) {
  WriteEnvelope(op.envelope, Layout::kEgRates, Layout::kEgLevels, block);
  Layout::kBreakPoint.Write(block, op.break_point.Stored());
  Layout::kLeftDepth.Write(block, op.left_depth.Stored());
  Layout::kRightDepth.Write(block, op.right_depth.Stored());
  Layout::kLeftCurve.Write(block, op.left_curve.Stored());
  Layout::kRightCurve.Write(block, op.right_curve.Stored());
  Layout::kRateScaling.Write(block, op.rate_scaling.Stored());
  Layout::kAmpModSensitivity.Write(block, op.amp_mod_sensitivity.Stored());
  Layout::kVelocitySensitivity.Write(block, op.velocity_sensitivity.Stored());
  Layout::kOutputLevel.Write(block, op.output_level.Stored());
  Layout::kOscillatorMode.Write(block, op.oscillator_mode.Stored());
  Layout::kCoarse.Write(block, op.coarse.Stored());
  Layout::kFine.Write(block, op.fine.Stored());
  Layout::kDetune.Write(block, op.detune.Stored());
}

template <typename Layout>
void WriteVoice(const Dx7Voice& voice, std::span<std::uint8_t, Layout::kRecordBytes> record) {
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    // Block 0 holds OP6.
    WriteOperator<Layout>(voice.operators[kDx7Operators - 1 - block], OperatorBlock<Layout, std::uint8_t>(record, block));
  }
  WriteEnvelope(voice.pitch_envelope, Layout::kPitchEgRates, Layout::kPitchEgLevels, record);
  Layout::kAlgorithm.Write(record, voice.algorithm.Stored());
  Layout::kFeedback.Write(record, voice.feedback.Stored());
  Layout::kKeySync.Write(record, voice.key_sync.Stored());
  Layout::kLfoSpeed.Write(record, voice.lfo_speed.Stored());
  Layout::kLfoDelay.Write(record, voice.lfo_delay.Stored());
  Layout::kPitchModDepth.Write(record, voice.pitch_mod_depth.Stored());
  Layout::kAmpModDepth.Write(record, voice.amp_mod_depth.Stored());
  Layout::kLfoSync.Write(record, voice.lfo_sync.Stored());
  Layout::kLfoWave.Write(record, voice.lfo_wave.Stored());
  Layout::kPitchModSensitivity.Write(record, voice.pitch_mod_sensitivity.Stored());
  Layout::kTranspose.Write(record, voice.transpose.Stored());
  std::copy(voice.name.begin(), voice.name.end(), record.begin() + Layout::kNameOffset);
}

}  // namespace

void WriteDx7SingleVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7SingleDataBytes> record) {
  WriteVoice<Dx7SingleLayout>(voice, record);
}

void WriteDx7BankVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7BankVoiceBytes> record) {
  WriteVoice<Dx7BankLayout>(voice, record);
}

}  // namespace opalwing::voices
