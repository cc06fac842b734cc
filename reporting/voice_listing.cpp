#include "reporting/voice_listing.h"

#include <string>

#include "sysex/voice_name.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "reporting/message_text.h"
#include "voices/dx7_reading.h"

namespace opalwing {
namespace {

constexpr char kVoiceSeparator[] = "\r\n\r\n>>>>>>>>>>>>>>>>>>>>>>>>>>>\r\n";
constexpr std::size_t kListedOperators = 4;  // the blocks that carry a DX9 voice, OP6 to OP3

// The listing shows each value as the record holds it, so that a stray byte shows as
// it is.
template <int kLowest, int kHighest>
int Shown(const voices::Parameter<kLowest, kHighest>& parameter) {
  return parameter.Stored();
}

std::string NameText(const voices::Dx7Voice& voice) {
  return platform::Latin1ToUtf8(ReadVoiceName(voice.name));
}

void ListVoiceHeader(const voices::Dx7Voice& voice, const std::string& prefix) {
  OutputMessage(MessageText(prefix, "Name ", Outside{NameText(voice)},
                            FormatText("\r\n>>>>>>>>>>>>>>>>>>>>>>>>>>>\r\nAlgo:%d , Trans:%d KeySync:%d FB:%d\r\n",
                                       Shown(voice.algorithm), Shown(voice.transpose), Shown(voice.key_sync),
                                       Shown(voice.feedback))));
}

void ListOperator(const voices::Dx7Operator& op, int number) {
  OutputMessage(FormatBoundedMessage("----------- OP %d --------------\r\n", number));
  OutputMessage(FormatBoundedMessage(
      "Coarse:%02d Fine:%02d Det:%02d AModSen:%d KSRate:%d KSLevel:%d OutLevel:%02d\r\n",
      Shown(op.coarse), Shown(op.fine), Shown(op.detune), Shown(op.amp_mod_sensitivity),
      Shown(op.rate_scaling), Shown(op.right_depth), Shown(op.output_level)));
  const auto& levels = op.envelope.levels;
  const auto& rates = op.envelope.rates;
  OutputMessage(FormatBoundedMessage("L1:%02d L2:%02d L3:%02d L4:%02d\r\n", Shown(levels[0]),
                                     Shown(levels[1]), Shown(levels[2]), Shown(levels[3])));
  OutputMessage(FormatBoundedMessage("R1:%02d R2:%02d R3:%02d R4:%02d\r\n", Shown(rates[0]),
                                     Shown(rates[1]), Shown(rates[2]), Shown(rates[3])));
  OutputMessage("\r\n");
}

void ListOperatorsAndLfo(const voices::Dx7Voice& voice) {
  for (std::size_t k = 0; k < kListedOperators; ++k) {
    const std::size_t op = kDx7Operators - 1 - k;   // OP6 first, as the record keeps them
    ListOperator(voice.operators[op], static_cast<int>(op + 1));
  }
  // No line end: the next message (the next voice's separator, or the next run's
  // banner) ends this line.
  OutputMessage(FormatBoundedMessage("LFO Delay:%02d Speed:%02d PMD:%02d AMD:%02d PMS:%d Wave:%d",
                                     Shown(voice.lfo_delay), Shown(voice.lfo_speed),
                                     Shown(voice.pitch_mod_depth), Shown(voice.amp_mod_depth),
                                     Shown(voice.pitch_mod_sensitivity), Shown(voice.lfo_wave)));
}

}  // namespace

void ListBankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> record, int voice_index) {
  const voices::Dx7Voice voice = voices::ReadDx7BankVoice(record);
  OutputMessage(kVoiceSeparator);
  ListVoiceHeader(voice, FormatText("[%02d] ", voice_index + 1));
  ListOperatorsAndLfo(voice);
}

void ListSingleVoice(std::span<const std::uint8_t, kDx7SingleMessageBytes> message) {
  const voices::Dx7Voice voice = voices::ReadDx7SingleVoice(message.subspan<kSysexHeaderBytes, kDx7SingleDataBytes>());
  OutputMessage(MessageText("Patch Name ", Outside{NameText(voice)}, "\r\n"));
  OutputMessage(kVoiceSeparator);
  ListVoiceHeader(voice, "");
  ListOperatorsAndLfo(voice);
}

}  // namespace opalwing
