#include "conversion/translation/translate_voice.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "conversion/translation/convert_frequency.h"
#include "conversion/translation/operator_values.h"
#include "conversion/translation/translation_tables.h"

namespace opalwing {
namespace {

constexpr std::uint8_t kFullLevel = 99;
constexpr std::uint8_t kPitchEgRate = 99;

template <typename Out>
void WriteOperator(const Dx7Operator& op, std::span<std::uint8_t, Out::kOperatorStride> block) {
  std::fill(block.begin(), block.end(), std::uint8_t{0});
  for (std::size_t n = 0; n < 4; ++n) {
    Out::kEgRates[n].Write(block, op.eg_rate[n]);
    Out::kEgLevels[n].Write(block, op.eg_level[n]);
  }
  Out::kBreakPoint.Write(block, op.break_point);
  Out::kLeftDepth.Write(block, op.left_depth);
  Out::kRightDepth.Write(block, op.right_depth);
  Out::kLeftCurve.Write(block, op.left_curve);
  Out::kRightCurve.Write(block, op.right_curve);
  Out::kRateScaling.Write(block, op.rate_scaling);
  Out::kAmpModSensitivity.Write(block, op.amp_mod_sensitivity);
  Out::kVelocitySensitivity.Write(block, op.velocity_sensitivity);
  Out::kOutputLevel.Write(block, op.output_level);
  Out::kOscillatorMode.Write(block, op.oscillator_mode);
  Out::kCoarse.Write(block, op.coarse);
  Out::kFine.Write(block, op.fine);
  Out::kDetune.Write(block, op.detune);
}

Dx7Operator TranslateOperator(const voices::FourOperatorVoice& voice, const voices::FourOperatorOperator& source) {
  Dx7Operator op;
  op.eg_rate[0] = LookUp(kAttackRateTable, source.attack_rate);
  op.eg_rate[1] = LookUp(kDecayRateTable, source.decay1_rate);
  op.eg_rate[2] = LookUp(kDecayRateTable, source.decay2_rate);
  op.eg_rate[3] = LookUp(kReleaseRateTable, source.release_rate);
  op.eg_level[0] = kFullLevel;
  op.eg_level[1] = LookUp(kDecayLevelTable, source.decay1_level);
  // Without a second decay the sound holds at the decay 1 level.
  op.eg_level[2] = source.decay2_rate == 0 ? op.eg_level[1] : std::uint8_t{0};
  op.eg_level[3] = 0;
  op.break_point = voices::kFourOperatorScalingBreakPoint;
  op.right_depth = SevenBits(source.level_scaling.Stored());
  op.right_curve = voices::kFourOperatorScalingCurve;
  op.rate_scaling = kRateScalingTable[static_cast<std::size_t>(static_cast<int>(source.rate_scaling))];
  // The product of the two stored values kept to 8 bits: in the single record both
  // are whole bytes, in the bank record the enable is one bit and gates the sensitivity.
  op.amp_mod_sensitivity = SevenBits(static_cast<std::uint8_t>(voice.amp_mod_sensitivity.Stored() *
                                                                source.amp_mod_enable.Stored()));
  op.output_level = LookUp(kOutputLevelTable, source.output_level);
  const Dx7Frequency frequency = ConvertFrequency(static_cast<std::uint8_t>(static_cast<int>(source.frequency)),
                                                  static_cast<std::uint8_t>(static_cast<int>(source.fine)));
  op.coarse = frequency.coarse;
  op.fine = frequency.fine;
  op.detune = kDetuneTable[source.detune.Stored() & 7];
  return op;
}

// Operator blocks 0-3 of the target (OP6 to OP3); the caller clears the rest.
template <typename Out>
void TranslateOperators(const voices::FourOperatorVoice& voice, std::span<std::uint8_t, Out::kRecordBytes> target) {
  const auto& order = kOperatorOrderTable[static_cast<std::size_t>(static_cast<int>(voice.algorithm))];
  for (std::size_t slot = 0; slot < kFourOpOperators; ++slot) {
    const voices::FourOperatorOperator& op = voice.operators[voices::OperatorOfStorage(order[slot])];
    WriteOperator<Out>(TranslateOperator(voice, op), OperatorBlock<Out>(target, slot));
  }
}

// "DX9." and the number right-aligned in two places, blank-filled and cut to the
// 10-byte name field. Written in place: it is made for every voice, and a formatted
// print cost more than the rest of the voice's translation.
void WriteDx9VoiceName(unsigned number, std::span<std::uint8_t, kVoiceNameBytes> field) {
  std::array<char, 24> text;
  text.fill(' ');
  std::copy_n("DX9.", 4, text.begin());
  char digits[12];
  const std::size_t length =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  std::copy_n(digits, length, text.begin() + (length < 2 ? 5 : 4));
  std::copy_n(text.begin(), kVoiceNameBytes, field.begin());
}

// Everything after the operators. Feedback and PMS come from bit groups in the bank
// record and whole bytes in the single record; SevenBits keeps either a data byte.
template <typename Out>
void TranslateVoiceFields(const voices::FourOperatorVoice& voice, std::span<std::uint8_t, Out::kRecordBytes> out,
                          unsigned name_number) {
  for (std::size_t n = 0; n < 4; ++n) {
    Out::kPitchEgRates[n].Write(out, kPitchEgRate);
    Out::kPitchEgLevels[n].Write(out, voices::kPitchLevelNoChange);
  }
  Out::kAlgorithm.Write(out, kAlgorithmTable[static_cast<std::size_t>(static_cast<int>(voice.algorithm))]);
  Out::kFeedback.Write(out, SevenBits(voice.feedback.Stored()));
  Out::kKeySync.Write(out, 1);
  Out::kLfoSpeed.Write(out, SevenBits(voice.lfo_speed.Stored()));
  Out::kLfoDelay.Write(out, SevenBits(voice.lfo_delay.Stored()));
  Out::kPitchModDepth.Write(out, SevenBits(voice.pitch_mod_depth.Stored()));
  Out::kAmpModDepth.Write(out, SevenBits(voice.amp_mod_depth.Stored()));
  Out::kLfoSync.Write(out, 0);
  // The voice names its wave as DX7 data numbers it.
  Out::kLfoWave.Write(out, static_cast<std::uint8_t>(static_cast<voices::LfoWave>(voice.lfo_wave)));
  Out::kPitchModSensitivity.Write(out, SevenBits(voice.pitch_mod_sensitivity.Stored()));
  Out::kTranspose.Write(out, SevenBits(voice.transpose.Stored()));
  WriteDx9VoiceName(name_number, out.template subspan<Out::kNameOffset, kVoiceNameBytes>());
}

template <typename Out>
void TranslateInto(const voices::FourOperatorVoice& voice, unsigned name_number,
                   std::span<std::uint8_t, Out::kRecordBytes> target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  TranslateOperators<Out>(voice, target);
  TranslateVoiceFields<Out>(voice, target, name_number);
}

}  // namespace

void TranslateVoice(const voices::FourOperatorVoice& voice, unsigned name_number, Dx7SingleRecord target) {
  TranslateInto<Dx7SingleLayout>(voice, name_number, target);
}

void TranslateVoice(const voices::FourOperatorVoice& voice, unsigned name_number, Dx7BankRecord target) {
  TranslateInto<Dx7BankLayout>(voice, name_number, target);
}

void TranslateSingleVoice(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                          Dx7SingleRecord target) {
  // Every single voice is named DX9. 1; the 4-op name is only reported.
  TranslateVoice(voices::ReadFourOperatorSingleVoice(source, additional), 1, target);
}

void TranslateBankVoice(FourOpBankRecord source, std::uint32_t slot, Dx7BankRecord target) {
  TranslateVoice(voices::ReadFourOperatorBankVoice(source), slot + 1, target);
}

}  // namespace opalwing
