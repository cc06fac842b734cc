#include "reporting/voice_listing.h"

#include <string>

#include "sysex/voice_name.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"

namespace opalwing {
namespace {

constexpr char kVoiceSeparator[] = "\r\n\r\n>>>>>>>>>>>>>>>>>>>>>>>>>>>\r\n";
constexpr std::size_t kListedOperators = 4;  // the blocks that carry a DX9 voice

// A record of Layout's size, the only span its fields read.
template <typename Layout>
using Record = std::span<const std::uint8_t, Layout::kRecordBytes>;

template <typename Layout>
std::string NameText(Record<Layout> record) {
  return platform::Latin1ToUtf8(
      ReadVoiceName(record.template subspan<Layout::kNameOffset, kVoiceNameBytes>()));
}

template <typename Layout>
void ListVoiceHeader(Record<Layout> record, const std::string& prefix) {
  OutputMessage(FormatBoundedMessage(
      "%sName %s\r\n>>>>>>>>>>>>>>>>>>>>>>>>>>>\r\nAlgo:%d , Trans:%d KeySync:%d FB:%d\r\n",
      prefix.c_str(), NameText<Layout>(record).c_str(), Layout::kAlgorithm.Read(record),
      Layout::kTranspose.Read(record), Layout::kKeySync.Read(record),
      Layout::kFeedback.Read(record)));
}

template <typename Layout>
void ListOperator(Record<Layout> record, std::size_t k) {
  const auto block = OperatorBlock<Layout>(record, k);
  auto value = [block](const typename Layout::OperatorField& field) {
    return int{field.Read(block)};
  };
  OutputMessage(
      FormatBoundedMessage("----------- OP %d --------------\r\n", static_cast<int>(6 - k)));
  OutputMessage(FormatBoundedMessage(
      "Coarse:%02d Fine:%02d Det:%02d AModSen:%d KSRate:%d KSLevel:%d OutLevel:%02d\r\n",
      value(Layout::kCoarse), value(Layout::kFine), value(Layout::kDetune),
      value(Layout::kAmpModSensitivity), value(Layout::kRateScaling),
      value(Layout::kRightDepth), value(Layout::kOutputLevel)));
  OutputMessage(FormatBoundedMessage("L1:%02d L2:%02d L3:%02d L4:%02d\r\n",
                                     value(Layout::kEgLevels[0]), value(Layout::kEgLevels[1]),
                                     value(Layout::kEgLevels[2]), value(Layout::kEgLevels[3])));
  OutputMessage(FormatBoundedMessage("R1:%02d R2:%02d R3:%02d R4:%02d\r\n",
                                     value(Layout::kEgRates[0]), value(Layout::kEgRates[1]),
                                     value(Layout::kEgRates[2]), value(Layout::kEgRates[3])));
  OutputMessage("\r\n");
}

template <typename Layout>
void ListOperatorsAndLfo(Record<Layout> record) {
  for (std::size_t k = 0; k < kListedOperators; ++k) ListOperator<Layout>(record, k);
  // No line end: the next message (the next voice's separator, or the next run's
  // banner) ends this line.
  OutputMessage(FormatBoundedMessage("LFO Delay:%02d Speed:%02d PMD:%02d AMD:%02d PMS:%d Wave:%d",
                                     Layout::kLfoDelay.Read(record), Layout::kLfoSpeed.Read(record),
                                     Layout::kPitchModDepth.Read(record),
                                     Layout::kAmpModDepth.Read(record),
                                     Layout::kPitchModSensitivity.Read(record),
                                     Layout::kLfoWave.Read(record)));
}

}  // namespace

void ListBankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> record, int voice_index) {
  OutputMessage(kVoiceSeparator);
  ListVoiceHeader<Dx7BankLayout>(record, FormatText("[%02d] ", voice_index + 1));
  ListOperatorsAndLfo<Dx7BankLayout>(record);
}

void ListSingleVoice(std::span<const std::uint8_t, kDx7SingleMessageBytes> message) {
  const auto record = message.subspan<kSysexHeaderBytes, kDx7SingleDataBytes>();
  OutputMessage(
      FormatBoundedMessage("Patch Name %s\r\n", NameText<Dx7SingleLayout>(record).c_str()));
  OutputMessage(kVoiceSeparator);
  ListVoiceHeader<Dx7SingleLayout>(record, "");
  ListOperatorsAndLfo<Dx7SingleLayout>(record);
}

}  // namespace opalwing
