/*
 * Turns the bytes of a six-operator voice record into a Dx7Voice. The two public functions differ
 * only in the layout type they pass to ReadVoice; the layout supplies the field positions, so one
 * body reads both record forms. ReadVoice fills the operators block by block, then the fields the
 * whole voice shares. Numbers land in Parameter fields, which keep the byte beside the limited
 * value, so out-of-range input is adjusted and not refused.
 */
#include "voices/dx7_reading.h"

#include <algorithm>

namespace opalwing::voices {
namespace {

// Serves an operator's block and the whole record alike, since the series passed in carry the
// positions within whichever span comes with them.
template <typename Series, typename Bytes>
Dx7Envelope ReadEnvelope(const Series& rates, const Series& levels, Bytes bytes) {
  Dx7Envelope envelope;
  for (std::size_t i = 0; i < 4; ++i) {
    envelope.rates[i] = rates[i].Read(bytes);
    envelope.levels[i] = levels[i].Read(bytes);
  }
  return envelope;
}

template <typename Layout>
Dx7Operator ReadOperator(std::span<const std::uint8_t, Layout::kOperatorStride> block) {
  Dx7Operator op;
  op.envelope = ReadEnvelope(Layout::kEgRates, Layout::kEgLevels, block);
  op.break_point = Layout::kBreakPoint.Read(block);
  op.left_depth = Layout::kLeftDepth.Read(block);
  op.right_depth = Layout::kRightDepth.Read(block);
  op.left_curve = Layout::kLeftCurve.Read(block);
  op.right_curve = Layout::kRightCurve.Read(block);
  op.rate_scaling = Layout::kRateScaling.Read(block);
  op.amp_mod_sensitivity = Layout::kAmpModSensitivity.Read(block);
  op.velocity_sensitivity = Layout::kVelocitySensitivity.Read(block);
  op.output_level = Layout::kOutputLevel.Read(block);
  // Masking and clamping differ once a value is too large: a coarse field of 33 is taken as 1
  // here, where the plain constructor would give 31. Stored() still returns 33.
  op.oscillator_mode = Parameter<0, 1>::ReadLowBits(Layout::kOscillatorMode.Read(block));
  op.coarse = Parameter<0, 31>::ReadLowBits(Layout::kCoarse.Read(block));   // the instrument reads five bits
  op.fine = Layout::kFine.Read(block);
  op.detune = Layout::kDetune.Read(block);
  return op;
}

template <typename Layout>
Dx7Voice ReadVoice(std::span<const std::uint8_t, Layout::kRecordBytes> record) {
  Dx7Voice voice;
  // The index runs backwards: block 0 fills operators[5] and block 5 fills operators[0], which is
  // OP1.
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    // Block 0 holds OP6.
    voice.operators[kDx7Operators - 1 - block] =
        ReadOperator<Layout>(OperatorBlock<Layout, const std::uint8_t>(record, block));
  }
  voice.pitch_envelope = ReadEnvelope(Layout::kPitchEgRates, Layout::kPitchEgLevels, record);
  voice.algorithm = Parameter<0, 31>::ReadLowBits(Layout::kAlgorithm.Read(record));
  voice.feedback = Parameter<0, 7>::ReadLowBits(Layout::kFeedback.Read(record));
  voice.key_sync = Parameter<0, 1>::ReadLowBits(Layout::kKeySync.Read(record));
  voice.lfo_speed = Layout::kLfoSpeed.Read(record);
  voice.lfo_delay = Layout::kLfoDelay.Read(record);
  voice.pitch_mod_depth = Layout::kPitchModDepth.Read(record);
  voice.amp_mod_depth = Layout::kAmpModDepth.Read(record);
  voice.lfo_sync = Parameter<0, 1>::ReadLowBits(Layout::kLfoSync.Read(record));
  voice.lfo_wave = Layout::kLfoWave.Read(record);
  voice.pitch_mod_sensitivity = Layout::kPitchModSensitivity.Read(record);
  voice.transpose = Layout::kTranspose.Read(record);
  // The name bytes are copied as they are, top bit included; limiting them is left to the writer.
  const auto name = record.template subspan<Layout::kNameOffset, kVoiceNameBytes>();
  std::copy(name.begin(), name.end(), voice.name.begin());
  return voice;
}

}  // namespace

Dx7Voice ReadDx7SingleVoice(std::span<const std::uint8_t, kDx7SingleDataBytes> record) {
  return ReadVoice<Dx7SingleLayout>(record);
}

Dx7Voice ReadDx7BankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> record) {
  return ReadVoice<Dx7BankLayout>(record);
}

}  // namespace opalwing::voices
