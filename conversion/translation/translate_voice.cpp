#include "conversion/translation/translate_voice.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "conversion/translation/convert_frequency.h"
#include "conversion/translation/seven_bits.h"
#include "conversion/translation/translation_tables.h"
#include "voices/dx7_writing.h"

namespace opalwing {
namespace {

constexpr int kFullLevel = 99;
constexpr int kPitchEgRate = 99;

// A bounded value as an index into a table as long as its range.
template <int kLowest, int kHighest>
std::size_t IndexOf(voices::Bounded<kLowest, kHighest> value) {
  return static_cast<std::size_t>(static_cast<int>(value));
}

// Values copied from the input keep their stored byte, kept to seven bits.
template <int kLowest, int kHighest>
int Copied(const voices::Parameter<kLowest, kHighest>& parameter) {
  return SevenBits(parameter.Stored());
}

// op is a default operator (every value 0) on entry; what the DX9 voice leaves at 0
// (left depth and curve, velocity sensitivity, ratio mode) stays so.
void TranslateOperator(const voices::FourOperatorVoice& voice, const voices::FourOperatorOperator& source,
                       voices::Dx7Operator& op) {
  auto& rates = op.envelope.rates;
  auto& levels = op.envelope.levels;
  rates[0] = LookUp(kAttackRateTable, source.attack_rate);
  rates[1] = LookUp(kDecayRateTable, source.decay1_rate);
  rates[2] = LookUp(kDecayRateTable, source.decay2_rate);
  rates[3] = LookUp(kReleaseRateTable, source.release_rate);
  levels[0] = kFullLevel;
  levels[1] = LookUp(kDecayLevelTable, source.decay1_level);
  // Without a second decay the sound holds at the decay 1 level.
  levels[2] = source.decay2_rate == 0 ? static_cast<int>(levels[1]) : 0;
  levels[3] = 0;
  op.break_point = voices::kFourOperatorScalingBreakPoint;
  op.right_depth = Copied(source.level_scaling);
  op.right_curve = voices::kFourOperatorScalingCurve;
  op.rate_scaling = kRateScalingTable[IndexOf(source.rate_scaling)];
  // The product of the two stored values kept to 8 bits: in the single record both
  // are whole bytes, in the bank record the enable is one bit and gates the sensitivity.
  op.amp_mod_sensitivity =
      SevenBits(static_cast<std::uint8_t>(voice.amp_mod_sensitivity.Stored() * source.amp_mod_enable.Stored()));
  op.output_level = LookUp(kOutputLevelTable, source.output_level);
  const Dx7Frequency frequency = ConvertFrequency(static_cast<std::uint8_t>(IndexOf(source.frequency)),
                                                  static_cast<std::uint8_t>(IndexOf(source.fine)));
  op.coarse = frequency.coarse;
  op.fine = frequency.fine;
  op.detune = kDetuneTable[source.detune.Stored() & 7];
}

// The DX9 voice, OP2 and OP1 silent and all zero. Feedback and PMS come from bit
// groups in the bank record and whole bytes in the single record; either is copied.
voices::Dx7Voice TranslateToDx7Voice(const voices::FourOperatorVoice& voice, unsigned name_number) {
  voices::Dx7Voice out;
  // DX7 operator blocks 0-3 (OP6 to OP3) take the 4-operator operators in the order
  // the algorithm's row gives, by storage index.
  const auto& order = kOperatorOrderTable[IndexOf(voice.algorithm)];
  for (std::size_t block = 0; block < kFourOpOperators; ++block) {
    TranslateOperator(voice, voice.operators[voices::OperatorOfStorage(order[block])],
                      out.operators[kDx7Operators - 1 - block]);
  }
  for (std::size_t n = 0; n < 4; ++n) {
    out.pitch_envelope.rates[n] = kPitchEgRate;
    out.pitch_envelope.levels[n] = voices::kPitchLevelNoChange;
  }
  out.algorithm = kAlgorithmTable[IndexOf(voice.algorithm)];
  out.feedback = Copied(voice.feedback);
  out.key_sync = 1;
  out.lfo_speed = Copied(voice.lfo_speed);
  out.lfo_delay = Copied(voice.lfo_delay);
  out.pitch_mod_depth = Copied(voice.pitch_mod_depth);
  out.amp_mod_depth = Copied(voice.amp_mod_depth);
  out.lfo_sync = 0;
  // The voice names its wave as DX7 data numbers it.
  out.lfo_wave = static_cast<int>(static_cast<voices::LfoWave>(voice.lfo_wave));
  out.pitch_mod_sensitivity = Copied(voice.pitch_mod_sensitivity);
  out.transpose = Copied(voice.transpose);
  WriteDx9VoiceName(name_number, out.name);
  return out;
}

}  // namespace

// Written in place: it is made for every voice, and a formatted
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

void TranslateVoice(const voices::FourOperatorVoice& voice, unsigned name_number, Dx7SingleRecord target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  voices::WriteDx7SingleVoice(TranslateToDx7Voice(voice, name_number), target);
}

void TranslateVoice(const voices::FourOperatorVoice& voice, unsigned name_number, Dx7BankRecord target) {
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  voices::WriteDx7BankVoice(TranslateToDx7Voice(voice, name_number), target);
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
