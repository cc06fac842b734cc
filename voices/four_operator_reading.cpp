/*
 * Builds a FourOperatorVoice from record bytes in up to two passes. ReadVoice takes what both
 * record forms share, through a layout type that supplies the positions; ReadAdditions then lays
 * the TX81Z's fields over the same voice. A bank record goes through both passes, a single record
 * through the second only when its additional block is given. Fields that a pass does not reach
 * keep the defaults of the voice's struct.
 */
#include "voices/four_operator_reading.h"

namespace opalwing::voices {
namespace {

// The LFO waves in the order 4-operator voice data numbers them.
constexpr std::array<LfoWave, 4> kFourOperatorLfoWaves{LfoWave::kSawUp, LfoWave::kSquare, LfoWave::kTriangle,
                                                       LfoWave::kSampleAndHold};

// Most of these fields are Parameters and keep the byte read beside the limited value. Rate
// scaling and frequency are Bounded, so for them only the limited value survives. A detune of 7 is
// taken as 6, the top of its range.
template <typename Layout>
FourOperatorOperator ReadOperator(std::span<const std::uint8_t, Layout::kOperatorStride> block) {
  FourOperatorOperator op;
  op.attack_rate = Layout::kAttackRate.Read(block);
  op.decay1_rate = Layout::kDecay1Rate.Read(block);
  op.decay1_level = Layout::kDecay1Level.Read(block);
  op.decay2_rate = Layout::kDecay2Rate.Read(block);
  op.release_rate = Layout::kReleaseRate.Read(block);
  op.level_scaling = Layout::kLevelScaling.Read(block);
  op.rate_scaling = Layout::kRateScaling.Read(block);
  op.eg_bias_sensitivity = Layout::kEgBiasSensitivity.Read(block);
  // Any byte but 0 enables it (the single record gives it a whole byte).
  op.amp_mod_enable = Layout::kAmEnable.Read(block);
  op.velocity_sensitivity = Layout::kVelocitySensitivity.Read(block);
  op.output_level = Layout::kOutputLevel.Read(block);
  op.frequency = Layout::kFrequency.Read(block);
  op.detune = Layout::kDetune.Read(block);
  return op;
}

// Everything both record forms hold alike.
template <typename Layout>
FourOperatorVoice ReadVoice(std::span<const std::uint8_t, Layout::kRecordBytes> record) {
  FourOperatorVoice voice;
  // The loop counts operators, not blocks, and looks up where each is kept: OP1 (n = 0) comes from
  // storage index 3, OP2 from 1, OP3 from 2 and OP4 from 0.
  for (std::size_t n = 0; n < kFourOpOperators; ++n) {
    voice.operators[n] = ReadOperator<Layout>(OperatorBlock<Layout, const std::uint8_t>(record, kFourOpStorageOfOperator[n]));
  }
  voice.algorithm = Layout::kAlgorithm.Read(record);
  // The chips read three bits of the feedback and the pitch sensitivity.
  voice.feedback = Parameter<0, 7>::ReadLowBits(Layout::kFeedback.Read(record));
  voice.lfo_speed = Layout::kLfoSpeed.Read(record);
  voice.lfo_delay = Layout::kLfoDelay.Read(record);
  voice.pitch_mod_depth = Layout::kPitchModDepth.Read(record);
  voice.amp_mod_depth = Layout::kAmpModDepth.Read(record);
  voice.lfo_sync = Layout::kLfoSync.Read(record) != 0;
  // The table is needed because a plain cast would follow LfoWave's own numbering; here a 2 in the
  // record means kTriangle.
  voice.lfo_wave = kFourOperatorLfoWaves[Layout::kLfoWave.Read(record)];
  // A value of 9 becomes 1 by its low three bits, where clamping would make it 7.
  voice.pitch_mod_sensitivity =
      Parameter<0, 7>::ReadLowBits(Layout::kPitchModSensitivity.Read(record));
  voice.amp_mod_sensitivity = Layout::kAmpModSensitivity.Read(record);
  voice.transpose = Layout::kTranspose.Read(record);
  voice.pitch_bend_range = Layout::kPitchBendRange.Read(record);
  voice.wheel_pitch_range = Layout::kWheelPitchRange.Read(record);
  voice.wheel_amp_range = Layout::kWheelAmpRange.Read(record);
  voice.breath_pitch_range = Layout::kBreathPitchRange.Read(record);
  voice.breath_amp_range = Layout::kBreathAmpRange.Read(record);
  voice.breath_pitch_bias = Layout::kBreathPitchBias.Read(record);
  voice.breath_eg_bias = Layout::kBreathEgBias.Read(record);
  // If all six bytes are zero, the envelope's Held() reports that there is none; one byte other
  // than zero is enough for it to count as held.
  for (std::size_t i = 0; i < 3; ++i) {
    voice.pitch_envelope.rates[i] = Layout::kPitchEgRates[i].Read(record);
    voice.pitch_envelope.levels[i] = Layout::kPitchEgLevels[i].Read(record);
  }
  const auto name = record.template subspan<Layout::kNameOffset, kVoiceNameBytes>();
  std::copy(name.begin(), name.end(), voice.name.begin());
  return voice;
}

// The TX81Z's additions to operator n (OP1-OP4), from fields indexed by storage index
// whether they lie in the bank record or the additional block.
template <typename Fields, typename Bytes>
void ReadAdditions(const Fields& fields, Bytes bytes, FourOperatorVoice& voice) {
  // Operators are found through the same lookup as in ReadVoice, so that the additions join the
  // operator they belong to. Here the index picks a field from each series instead of a block of
  // the record.
  for (std::size_t n = 0; n < kFourOpOperators; ++n) {
    const std::size_t s = kFourOpStorageOfOperator[n];
    FourOperatorOperator& op = voice.operators[n];
    op.fine = fields.fine[s].Read(bytes);
    op.fixed_frequency = fields.fixed[s].Read(bytes) != 0;
    op.fixed_range = fields.fixed_range[s].Read(bytes);
    op.waveform = static_cast<Waveform>(fields.waveform[s].Read(bytes));
    op.eg_shift = fields.eg_shift[s].Read(bytes);
  }
  voice.reverb_rate = fields.reverb_rate.Read(bytes);
  // The flag says that the additions were read, not that they differ from the defaults: a block of
  // neutral values sets it too.
  voice.tx81z_additions = true;
}

// The first five members share one type and are filled by position, so both tables below must list
// them in this order. Two swapped entries would still compile, and one setting would be read as
// another.
template <std::size_t Bytes>
struct AdditionFields {
  FieldSeries<Bytes, kFourOpOperators> fine, fixed, fixed_range, waveform, eg_shift;
  FieldWithin<Bytes> reverb_rate;
};

constexpr AdditionFields<kAdditionalBlockBytes> kAdditionalBlockFields{
    additional_block::kFineFrequencies, additional_block::kFixedFrequencies, additional_block::kFixedRanges,
    additional_block::kWaveforms,       additional_block::kEgShifts,         additional_block::kReverbRate};
constexpr AdditionFields<kFourOpBankVoiceBytes> kBankRecordFields{
    FourOpBankLayout::kFineFrequencies, FourOpBankLayout::kFixedFrequencies, FourOpBankLayout::kFixedRanges,
    FourOpBankLayout::kWaveforms,       FourOpBankLayout::kEgShifts,         FourOpBankLayout::kReverbRate};

}  // namespace

FourOperatorVoice ReadFourOperatorSingleVoice(FourOperatorSingleRecord record,
                                              std::optional<AdditionalBlock> additional) {
  FourOperatorVoice voice = ReadVoice<FourOpSingleLayout>(record);
  // Without the block, each operator stays at ratio tuning with fine 0 and waveform kW1, and
  // tx81z_additions stays false.
  if (additional) ReadAdditions(kAdditionalBlockFields, *additional, voice);
  return voice;
}

FourOperatorVoice ReadFourOperatorBankVoice(FourOperatorBankRecord record) {
  FourOperatorVoice voice = ReadVoice<FourOpBankLayout>(record);
  // The same record is passed again, because the packed form holds the additions among its own
  // bytes. ReadVoice has to come first, as it creates the voice this call completes.
  ReadAdditions(kBankRecordFields, record, voice);
  return voice;
}

}  // namespace opalwing::voices
