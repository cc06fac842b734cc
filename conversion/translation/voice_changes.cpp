#include "conversion/translation/voice_changes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "conversion/translation/convert_frequency.h"
#include "conversion/translation/translation_tables.h"
#include "reporting/message_format.h"

namespace opalwing {
namespace {

constexpr std::uint8_t kNoPitchChange = 50;  // a pitch envelope level

// What a TX81Z operator holds beyond the other instruments'.
struct Tx81zOperator {
  std::uint8_t waveform = 0;         // 0-7: W1-W8, W1 the sine
  std::uint8_t fixed_frequency = 0;  // 1: fixed
  std::uint8_t eg_shift = 0;         // 0: none
};

// One operator as read and as the conversion wrote it.
struct OperatorSides {
  int number = 0;  // OP1-OP4
  FourOpOperator read;
  std::uint8_t velocity_sensitivity = 0;
  std::uint8_t eg_bias_sensitivity = 0;
  std::optional<Tx81zOperator> tx81z;  // a single voice without its additional block has none
  Dx7Operator written;
};

struct VoiceSides {
  std::array<OperatorSides, kFourOpOperators> operators;  // OP1-OP4
  std::uint8_t lfo_sync = 0;
  std::uint8_t written_lfo_sync = 0;
  std::array<std::uint8_t, 3> pitch_eg_rates{};
  std::array<std::uint8_t, 3> pitch_eg_levels{};
  std::array<std::uint8_t, 4> written_pitch_eg_levels{};
  std::optional<std::uint8_t> reverb_rate;
};

// The mirror of the translation's WriteOperator.
template <typename Out>
Dx7Operator ReadWrittenOperator(std::span<const std::uint8_t, Out::kRecordBytes> record,
                                std::size_t slot) {
  const auto block = OperatorBlock<Out>(record, slot);
  Dx7Operator op;
  for (std::size_t n = 0; n < 4; ++n) {
    op.eg_rate[n] = Out::kEgRates[n].Read(block);
    op.eg_level[n] = Out::kEgLevels[n].Read(block);
  }
  op.break_point = Out::kBreakPoint.Read(block);
  op.left_depth = Out::kLeftDepth.Read(block);
  op.right_depth = Out::kRightDepth.Read(block);
  op.left_curve = Out::kLeftCurve.Read(block);
  op.right_curve = Out::kRightCurve.Read(block);
  op.rate_scaling = Out::kRateScaling.Read(block);
  op.amp_mod_sensitivity = Out::kAmpModSensitivity.Read(block);
  op.velocity_sensitivity = Out::kVelocitySensitivity.Read(block);
  op.output_level = Out::kOutputLevel.Read(block);
  op.oscillator_mode = Out::kOscillatorMode.Read(block);
  op.coarse = Out::kCoarse.Read(block);
  op.fine = Out::kFine.Read(block);
  op.detune = Out::kDetune.Read(block);
  return op;
}

// The DX7 operator block that the translation gave storage index s.
std::size_t SlotOf(std::uint8_t algorithm, std::size_t s) {
  const auto& order = kOperatorOrderTable[algorithm];
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), s) - order.begin());
}

// What both record forms hold alike; read_of(s) is the translation's own reader.
template <typename In, typename Out, typename ReadOf>
VoiceSides ReadVoiceSides(std::span<const std::uint8_t, In::kRecordBytes> source,
                          std::span<const std::uint8_t, Out::kRecordBytes> written, ReadOf read_of) {
  VoiceSides sides;
  const std::uint8_t algorithm = In::kAlgorithm.Read(source);
  for (std::size_t n = 0; n < kFourOpOperators; ++n) {
    const std::size_t s = kFourOpStorageOfOperator[n];
    const auto block = OperatorBlock<In>(source, s);
    OperatorSides& op = sides.operators[n];
    op.number = static_cast<int>(n + 1);
    op.read = read_of(s);
    op.velocity_sensitivity = In::kVelocitySensitivity.Read(block);
    op.eg_bias_sensitivity = In::kEgBiasSensitivity.Read(block);
    op.written = ReadWrittenOperator<Out>(written, SlotOf(algorithm, s));
  }
  sides.lfo_sync = In::kLfoSync.Read(source);
  sides.written_lfo_sync = Out::kLfoSync.Read(written);
  for (std::size_t n = 0; n < 3; ++n) {
    sides.pitch_eg_rates[n] = In::kPitchEgRates[n].Read(source);
    sides.pitch_eg_levels[n] = In::kPitchEgLevels[n].Read(source);
  }
  for (std::size_t n = 0; n < 4; ++n) {
    sides.written_pitch_eg_levels[n] = Out::kPitchEgLevels[n].Read(written);
  }
  return sides;
}

// Two decimals, as both instruments show a ratio; a third where coarse 0 needs it (0.505).
std::string ShownRatio(double ratio) {
  std::string text = FormatText("%.3f", ratio);
  if (text.back() == '0') text.pop_back();
  return text;
}

std::string ShownCents(double cents) {
  const long whole = std::lround(cents);
  return FormatText("%+ld cent%s", whole, whole == 1 || whole == -1 ? "" : "s");
}

// DX7 break point 0 is A-1, and each step a semitone.
std::string NoteOfBreakPoint(std::uint8_t break_point) {
  static constexpr std::array<const char*, 12> kNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};
  const int semitone = break_point + 9;
  return FormatText("%s%d", kNames[static_cast<std::size_t>(semitone % 12)], semitone / 12 - 1);
}

// A value at an end of its scale (0, or the last entry of the table that maps it)
// means the same on a DX7: stopped or at once, silent or full.
template <std::size_t N>
bool AtAnEndOf(const std::array<std::uint8_t, N>&, std::uint8_t value) {
  return value == 0 || value == N - 1;
}

using OperatorDescriber = std::optional<std::string> (*)(const OperatorSides&);
using VoiceDescriber = std::optional<std::string> (*)(const VoiceSides&);

std::optional<std::string> DescribeFrequency(const OperatorSides& op) {
  const Dx7Frequency written{op.written.coarse, op.written.fine};
  const double dx7_ratio = Dx7FrequencyRatio(written);
  if (op.tx81z && op.tx81z->fixed_frequency != 0) {
    return FormatText("fixed frequency became ratio %s (coarse %d, fine %d)",
                      ShownRatio(dx7_ratio).c_str(), written.coarse, written.fine);
  }
  const double ratio = Tx81zFrequencyRatio(op.read.frequency, op.read.fine);
  const double cents = 1200.0 * std::log2(dx7_ratio / ratio);
  if (std::abs(cents) <= 1.0) return std::nullopt;
  return FormatText("ratio %.2f became %s (coarse %d, fine %d), %s", ratio,
                    ShownRatio(dx7_ratio).c_str(), written.coarse, written.fine,
                    ShownCents(cents).c_str());
}

std::optional<std::string> DescribeWaveform(const OperatorSides& op) {
  if (!op.tx81z || op.tx81z->waveform == 0) return std::nullopt;
  return FormatText("waveform W%d became a sine", op.tx81z->waveform + 1);
}

std::optional<std::string> DescribeEnvelope(const OperatorSides& op) {
  const FourOpOperator& in = op.read;
  if (AtAnEndOf(kAttackRateTable, in.attack_rate) && AtAnEndOf(kDecayRateTable, in.decay1_rate) &&
      AtAnEndOf(kDecayLevelTable, in.decay1_level) && AtAnEndOf(kDecayRateTable, in.decay2_rate) &&
      AtAnEndOf(kReleaseRateTable, in.release_rate)) {
    return std::nullopt;
  }
  const Dx7Operator& out = op.written;
  return FormatText(
      "envelope AR %d, D1R %d, D1L %d, D2R %d, RR %d became rates %d %d %d %d, levels %d %d %d %d",
      in.attack_rate, in.decay1_rate, in.decay1_level, in.decay2_rate, in.release_rate,
      out.eg_rate[0], out.eg_rate[1], out.eg_rate[2], out.eg_rate[3], out.eg_level[0],
      out.eg_level[1], out.eg_level[2], out.eg_level[3]);
}

std::optional<std::string> DescribeLevelScaling(const OperatorSides& op) {
  if (op.read.level_scaling == 0) return std::nullopt;
  static constexpr std::array<const char*, 4> kCurveNames{"-LIN", "-EXP", "+EXP", "+LIN"};
  return FormatText("level scaling %d became the %s right curve, depth %d, above %s",
                    op.read.level_scaling, kCurveNames[op.written.right_curve & 3],
                    op.written.right_depth, NoteOfBreakPoint(op.written.break_point).c_str());
}

std::optional<std::string> DescribeVelocitySensitivity(const OperatorSides& op) {
  if (op.velocity_sensitivity == op.written.velocity_sensitivity) return std::nullopt;
  return FormatText("velocity sensitivity %d became %d", op.velocity_sensitivity,
                    op.written.velocity_sensitivity);
}

std::optional<std::string> DescribeEgBiasSensitivity(const OperatorSides& op) {
  if (op.eg_bias_sensitivity == 0) return std::nullopt;
  return FormatText("EG bias sensitivity %d was dropped", op.eg_bias_sensitivity);
}

std::optional<std::string> DescribeEgShift(const OperatorSides& op) {
  if (!op.tx81z || op.tx81z->eg_shift == 0) return std::nullopt;
  static constexpr std::array<const char*, 4> kShifts{"96 dB", "48 dB", "24 dB", "12 dB"};
  return FormatText("EG shift %s was dropped", kShifts[op.tx81z->eg_shift & 3]);
}

// Levels all 50 move nothing, and six zeros are no pitch envelope at all.
std::optional<std::string> DescribePitchEnvelope(const VoiceSides& voice) {
  const auto& levels = voice.pitch_eg_levels;
  const auto& rates = voice.pitch_eg_rates;
  if (std::all_of(levels.begin(), levels.end(), [](std::uint8_t l) { return l == kNoPitchChange; }) ||
      HoldsNoPitchEnvelope(rates, levels)) {
    return std::nullopt;
  }
  return FormatText("pitch envelope rates %d %d %d, levels %d %d %d became flat", rates[0],
                    rates[1], rates[2], levels[0], levels[1], levels[2]);
}

std::optional<std::string> DescribeLfoSync(const VoiceSides& voice) {
  if (voice.lfo_sync == voice.written_lfo_sync) return std::nullopt;
  return FormatText("LFO sync became %s", voice.written_lfo_sync != 0 ? "on" : "off");
}

std::optional<std::string> DescribeReverbRate(const VoiceSides& voice) {
  if (!voice.reverb_rate || *voice.reverb_rate == 0) return std::nullopt;
  return FormatText("reverb rate %d was dropped", *voice.reverb_rate);
}

constexpr std::array<VoiceDescriber, 3> kVoiceDescribers{DescribePitchEnvelope, DescribeLfoSync,
                                                         DescribeReverbRate};
constexpr std::array<OperatorDescriber, 7> kOperatorDescribers{
    DescribeFrequency,           DescribeWaveform,          DescribeEnvelope, DescribeLevelScaling,
    DescribeVelocitySensitivity, DescribeEgBiasSensitivity, DescribeEgShift};

VoiceChanges DescribeVoiceSides(const VoiceSides& voice) {
  VoiceChanges changes;
  for (const VoiceDescriber describe : kVoiceDescribers) {
    if (std::optional<std::string> text = describe(voice)) changes.push_back({0, std::move(*text)});
  }
  for (const OperatorSides& op : voice.operators) {
    for (const OperatorDescriber describe : kOperatorDescribers) {
      if (std::optional<std::string> text = describe(op)) {
        changes.push_back({op.number, std::move(*text)});
      }
    }
  }
  return changes;
}

}  // namespace

VoiceChanges DescribeSingleVoiceChanges(FourOpSingleRecord source,
                                        std::optional<AdditionalBlock> additional) {
  std::array<std::uint8_t, kDx7SingleDataBytes> written;
  TranslateSingleVoice(source, additional, written);
  VoiceSides voice = ReadVoiceSides<FourOpSingleLayout, Dx7SingleLayout>(
      source, written,
      [source, additional](std::size_t s) { return ReadSingleVoiceOperator(source, additional, s); });
  if (additional) {
    for (std::size_t n = 0; n < kFourOpOperators; ++n) {
      const std::size_t s = kFourOpStorageOfOperator[n];
      voice.operators[n].tx81z = Tx81zOperator{
          .waveform = additional_block::kWaveforms[s].Read(*additional),
          .fixed_frequency = additional_block::kFixedFrequencies[s].Read(*additional),
          .eg_shift = additional_block::kEgShifts[s].Read(*additional)};
    }
    voice.reverb_rate = additional_block::kReverbRate.Read(*additional);
  }
  return DescribeVoiceSides(voice);
}

// A bank record is read for the TX81Z's fields whichever instrument sent it, as the
// translation reads its fine frequencies.
VoiceChanges DescribeBankVoiceChanges(FourOpBankRecord source) {
  std::array<std::uint8_t, kDx7BankVoiceBytes> written;
  TranslateBankVoice(source, 0, written);
  VoiceSides voice = ReadVoiceSides<FourOpBankLayout, Dx7BankLayout>(
      source, written, [source](std::size_t s) { return ReadBankVoiceOperator(source, s); });
  for (std::size_t n = 0; n < kFourOpOperators; ++n) {
    const std::size_t s = kFourOpStorageOfOperator[n];
    voice.operators[n].tx81z =
        Tx81zOperator{.waveform = FourOpBankLayout::kWaveforms[s].Read(source),
                      .fixed_frequency = FourOpBankLayout::kFixedFrequencies[s].Read(source),
                      .eg_shift = FourOpBankLayout::kEgShifts[s].Read(source)};
  }
  voice.reverb_rate = FourOpBankLayout::kReverbRate.Read(source);
  return DescribeVoiceSides(voice);
}

std::string FormatVoiceChange(const VoiceChange& change) {
  if (change.op == 0) return change.text;
  return FormatText("OP%d: %s", change.op, change.text.c_str());
}

}  // namespace opalwing
