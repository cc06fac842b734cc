#include "conversion/translation/voice_changes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "conversion/translation/convert_frequency.h"
#include "conversion/translation/translation_tables.h"
#include "reporting/message_format.h"
#include "voices/dx7_reading.h"

namespace opalwing {
namespace {

// One operator as read and as the conversion wrote it.
struct OperatorSides {
  int number = 0;  // OP1-OP4
  voices::FourOperatorOperator read;
  bool tx81z = false;  // a single voice without its additional block has no TX81Z values
  voices::Dx7Operator written;
};

struct VoiceSides {
  std::array<OperatorSides, kFourOpOperators> operators;  // OP1-OP4
  voices::FourOperatorVoice read;
  voices::Dx7Voice written;
};

// The DX7 operator block that the translation gave storage index s.
std::size_t SlotOf(int algorithm, std::size_t s) {
  const auto& order = kOperatorOrderTable[static_cast<std::size_t>(algorithm)];
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), s) - order.begin());
}

VoiceSides SidesOf(const voices::FourOperatorVoice& read, const voices::Dx7Voice& written) {
  VoiceSides sides{.operators = {}, .read = read, .written = written};
  for (std::size_t n = 0; n < kFourOpOperators; ++n) {
    const std::size_t slot = SlotOf(read.algorithm, kFourOpStorageOfOperator[n]);
    sides.operators[n] = OperatorSides{.number = static_cast<int>(n + 1), .read = read.operators[n],
                                       .tx81z = read.tx81z_additions,
                                       .written = written.operators[kDx7Operators - 1 - slot]};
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
  const Dx7Frequency written{op.written.coarse.Stored(), op.written.fine.Stored()};
  const double dx7_ratio = Dx7FrequencyRatio(written);
  if (op.tx81z && op.read.fixed_frequency) {
    return FormatText("fixed frequency became ratio %s (coarse %d, fine %d)",
                      ShownRatio(dx7_ratio).c_str(), written.coarse, written.fine);
  }
  const double ratio = Tx81zFrequencyRatio(static_cast<std::uint8_t>(static_cast<int>(op.read.frequency)),
                                           static_cast<std::uint8_t>(static_cast<int>(op.read.fine)));
  const double cents = 1200.0 * std::log2(dx7_ratio / ratio);
  if (std::abs(cents) <= 1.0) return std::nullopt;
  return FormatText("ratio %.2f became %s (coarse %d, fine %d), %s", ratio,
                    ShownRatio(dx7_ratio).c_str(), written.coarse, written.fine,
                    ShownCents(cents).c_str());
}

std::optional<std::string> DescribeWaveform(const OperatorSides& op) {
  const int waveform = static_cast<int>(static_cast<voices::Waveform>(op.read.waveform));
  if (!op.tx81z || waveform == 0) return std::nullopt;
  return FormatText("waveform W%d became a sine", waveform + 1);
}

std::optional<std::string> DescribeEnvelope(const OperatorSides& op) {
  const voices::FourOperatorOperator& in = op.read;
  if (AtAnEndOf(kAttackRateTable, in.attack_rate.Stored()) && AtAnEndOf(kDecayRateTable, in.decay1_rate.Stored()) &&
      AtAnEndOf(kDecayLevelTable, in.decay1_level.Stored()) && AtAnEndOf(kDecayRateTable, in.decay2_rate.Stored()) &&
      AtAnEndOf(kReleaseRateTable, in.release_rate.Stored())) {
    return std::nullopt;
  }
  const voices::Dx7Envelope& out = op.written.envelope;
  return FormatText(
      "envelope AR %d, D1R %d, D1L %d, D2R %d, RR %d became rates %d %d %d %d, levels %d %d %d %d",
      in.attack_rate.Stored(), in.decay1_rate.Stored(), in.decay1_level.Stored(), in.decay2_rate.Stored(),
      in.release_rate.Stored(), out.rates[0].Stored(), out.rates[1].Stored(), out.rates[2].Stored(),
      out.rates[3].Stored(), out.levels[0].Stored(), out.levels[1].Stored(), out.levels[2].Stored(),
      out.levels[3].Stored());
}

std::optional<std::string> DescribeLevelScaling(const OperatorSides& op) {
  if (op.read.level_scaling.Stored() == 0) return std::nullopt;
  static constexpr std::array<const char*, 4> kCurveNames{"-LIN", "-EXP", "+EXP", "+LIN"};
  return FormatText("level scaling %d became the %s right curve, depth %d, above %s",
                    op.read.level_scaling.Stored(), kCurveNames[op.written.right_curve.Stored() & 3],
                    op.written.right_depth.Stored(), NoteOfBreakPoint(op.written.break_point.Stored()).c_str());
}

std::optional<std::string> DescribeVelocitySensitivity(const OperatorSides& op) {
  const std::uint8_t read = op.read.velocity_sensitivity.Stored();
  const std::uint8_t written = op.written.velocity_sensitivity.Stored();
  if (read == written) return std::nullopt;
  return FormatText("velocity sensitivity %d became %d", read, written);
}

std::optional<std::string> DescribeEgBiasSensitivity(const OperatorSides& op) {
  if (op.read.eg_bias_sensitivity.Stored() == 0) return std::nullopt;
  return FormatText("EG bias sensitivity %d was dropped", op.read.eg_bias_sensitivity.Stored());
}

std::optional<std::string> DescribeEgShift(const OperatorSides& op) {
  if (!op.tx81z || op.read.eg_shift == 0) return std::nullopt;
  static constexpr std::array<const char*, 4> kShifts{"96 dB", "48 dB", "24 dB", "12 dB"};
  return FormatText("EG shift %s was dropped", kShifts[static_cast<std::size_t>(static_cast<int>(op.read.eg_shift))]);
}

// Levels all 50 move nothing, and six zeros are no pitch envelope at all.
std::optional<std::string> DescribePitchEnvelope(const VoiceSides& voice) {
  const voices::FourOperatorPitchEnvelope& envelope = voice.read.pitch_envelope;
  const auto& levels = envelope.levels;
  const auto& rates = envelope.rates;
  if (std::all_of(levels.begin(), levels.end(),
                  [](const auto& l) { return l.Stored() == voices::kPitchLevelNoChange; }) ||
      !envelope.Held()) {
    return std::nullopt;
  }
  return FormatText("pitch envelope rates %d %d %d, levels %d %d %d became flat", rates[0].Stored(),
                    rates[1].Stored(), rates[2].Stored(), levels[0].Stored(), levels[1].Stored(),
                    levels[2].Stored());
}

std::optional<std::string> DescribeLfoSync(const VoiceSides& voice) {
  const std::uint8_t written = voice.written.lfo_sync.Stored();
  if ((voice.read.lfo_sync ? 1 : 0) == written) return std::nullopt;
  return FormatText("LFO sync became %s", written != 0 ? "on" : "off");
}

std::optional<std::string> DescribeReverbRate(const VoiceSides& voice) {
  if (!voice.read.tx81z_additions || voice.read.reverb_rate == 0) return std::nullopt;
  return FormatText("reverb rate %d was dropped", static_cast<int>(voice.read.reverb_rate));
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
  const voices::FourOperatorVoice voice = voices::ReadFourOperatorSingleVoice(source, additional);
  std::array<std::uint8_t, kDx7SingleDataBytes> written;
  TranslateVoice(voice, 1, written);
  return DescribeVoiceSides(SidesOf(voice, voices::ReadDx7SingleVoice(written)));
}

// A bank record is read for the TX81Z's fields whichever instrument sent it, as the
// translation reads its fine frequencies.
VoiceChanges DescribeBankVoiceChanges(FourOpBankRecord source) {
  const voices::FourOperatorVoice voice = voices::ReadFourOperatorBankVoice(source);
  std::array<std::uint8_t, kDx7BankVoiceBytes> written;
  TranslateVoice(voice, 1, written);
  return DescribeVoiceSides(SidesOf(voice, voices::ReadDx7BankVoice(written)));
}

std::string FormatVoiceChange(const VoiceChange& change) {
  if (change.op == 0) return change.text;
  return FormatText("OP%d: %s", change.op, change.text.c_str());
}

}  // namespace opalwing
