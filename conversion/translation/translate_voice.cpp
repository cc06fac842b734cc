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
constexpr std::uint8_t kBreakPoint = 15;
constexpr std::uint8_t kRightCurveMinusExp = 1;
constexpr std::uint8_t kPitchEgRate = 99;
constexpr std::uint8_t kPitchEgLevel = 50;  // no pitch change

// In the single record the enable is a whole byte and the product of the two bytes is
// kept to 8 bits; in the bank record it is one bit, so the product is the gate itself.
template <typename In>
FourOpOperator ReadOperator(std::span<const std::uint8_t, In::kRecordBytes> record,
                            std::size_t s, std::uint8_t fine) {
  const auto block = OperatorBlock<In>(record, s);
  return FourOpOperator{
      .attack_rate = In::kAttackRate.Read(block),
      .decay1_rate = In::kDecay1Rate.Read(block),
      .decay2_rate = In::kDecay2Rate.Read(block),
      .release_rate = In::kReleaseRate.Read(block),
      .decay1_level = In::kDecay1Level.Read(block),
      .level_scaling = In::kLevelScaling.Read(block),
      .rate_scaling = In::kRateScaling.Read(block),
      .amp_mod_sensitivity = static_cast<std::uint8_t>(In::kAmpModSensitivity.Read(record) *
                                                       In::kAmEnable.Read(block)),
      .output_level = In::kOutputLevel.Read(block),
      .frequency = In::kFrequency.Read(block),
      .detune = In::kDetune.Read(block),
      .fine = fine,
  };
}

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

// ReadOf(s) gives the operator of storage index s.
template <typename In, typename Out, typename ReadOf>
void TranslateOperators(std::span<const std::uint8_t, In::kRecordBytes> record,
                        std::span<std::uint8_t, Out::kRecordBytes> target, ReadOf read_of) {
  const auto& order = kOperatorOrderTable[In::kAlgorithm.Read(record)];
  for (std::size_t slot = 0; slot < kFourOpOperators; ++slot) {
    WriteOperator<Out>(TranslateOperator(read_of(order[slot])), OperatorBlock<Out>(target, slot));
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
template <typename In, typename Out>
void TranslateVoiceFields(std::span<const std::uint8_t, In::kRecordBytes> in,
                          std::span<std::uint8_t, Out::kRecordBytes> out, unsigned name_number) {
  for (std::size_t n = 0; n < 4; ++n) {
    Out::kPitchEgRates[n].Write(out, kPitchEgRate);
    Out::kPitchEgLevels[n].Write(out, kPitchEgLevel);
  }
  Out::kAlgorithm.Write(out, kAlgorithmTable[In::kAlgorithm.Read(in)]);
  Out::kFeedback.Write(out, SevenBits(In::kFeedback.Read(in)));
  Out::kKeySync.Write(out, 1);
  Out::kLfoSpeed.Write(out, SevenBits(In::kLfoSpeed.Read(in)));
  Out::kLfoDelay.Write(out, SevenBits(In::kLfoDelay.Read(in)));
  Out::kPitchModDepth.Write(out, SevenBits(In::kPitchModDepth.Read(in)));
  Out::kAmpModDepth.Write(out, SevenBits(In::kAmpModDepth.Read(in)));
  Out::kLfoSync.Write(out, 0);
  Out::kLfoWave.Write(out, kLfoWaveTable[In::kLfoWave.Read(in)]);
  Out::kPitchModSensitivity.Write(out, SevenBits(In::kPitchModSensitivity.Read(in)));
  Out::kTranspose.Write(out, SevenBits(In::kTranspose.Read(in)));
  WriteDx9VoiceName(name_number, out.template subspan<Out::kNameOffset, kVoiceNameBytes>());
}

// Operator blocks 0-3 of the target (OP6 to OP3); the caller clears the rest.
void TranslateSingleVoiceOperators(FourOpSingleRecord source,
                                   std::optional<AdditionalBlock> additional,
                                   Dx7SingleRecord target) {
  TranslateOperators<FourOpSingleLayout, Dx7SingleLayout>(
      source, target,
      [source, additional](std::size_t s) { return ReadSingleVoiceOperator(source, additional, s); });
}

void TranslateBankVoiceOperators(FourOpBankRecord source, Dx7BankRecord target) {
  TranslateOperators<FourOpBankLayout, Dx7BankLayout>(
      source, target, [source](std::size_t s) { return ReadBankVoiceOperator(source, s); });
}

}  // namespace

FourOpOperator ReadSingleVoiceOperator(FourOpSingleRecord source,
                                       std::optional<AdditionalBlock> additional, std::size_t s) {
  // The additional block of a TX81Z combined dump carries the fine frequencies.
  const std::uint8_t fine =
      additional ? additional_block::kFineFrequencies[s].Read(*additional) : std::uint8_t{0};
  return ReadOperator<FourOpSingleLayout>(source, s, fine);
}

FourOpOperator ReadBankVoiceOperator(FourOpBankRecord source, std::size_t s) {
  return ReadOperator<FourOpBankLayout>(source, s, FourOpBankLayout::kFineFrequencies[s].Read(source));
}

Dx7Operator TranslateOperator(const FourOpOperator& source) {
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
  op.break_point = kBreakPoint;
  op.right_depth = SevenBits(source.level_scaling);
  op.right_curve = kRightCurveMinusExp;
  op.rate_scaling = kRateScalingTable[source.rate_scaling & 3];
  op.amp_mod_sensitivity = SevenBits(source.amp_mod_sensitivity);
  op.output_level = LookUp(kOutputLevelTable, source.output_level);
  const Dx7Frequency frequency = ConvertFrequency(source.frequency, source.fine);
  op.coarse = frequency.coarse;
  op.fine = frequency.fine;
  op.detune = kDetuneTable[source.detune & 7];
  return op;
}

void TranslateSingleVoice(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                          Dx7SingleRecord target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  TranslateSingleVoiceOperators(source, additional, target);
  // Every single voice is named DX9. 1; the 4-op name is only reported.
  TranslateVoiceFields<FourOpSingleLayout, Dx7SingleLayout>(source, target, 1);
}

void TranslateBankVoice(FourOpBankRecord source, std::uint32_t slot, Dx7BankRecord target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  TranslateBankVoiceOperators(source, target);
  TranslateVoiceFields<FourOpBankLayout, Dx7BankLayout>(source, target, slot + 1);
}

}  // namespace opalwing
