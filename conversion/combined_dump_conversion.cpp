#include "conversion/sysex_envelope_check.h"
#include "conversion/voice_conversions.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "sysex/combined_dump.h"

namespace opalwing {

// A TX81Z sends a voice as a format 126 message with the operators' fine frequencies,
// then the ordinary format 3 message; both must be there to convert.
ConversionEnding ConvertCombinedDump(const platform::InputFile& input,
                                     std::span<const std::uint8_t> data, const RunOutputs& outputs) {
  const CombinedDumpJudgement judgement = JudgeCombinedDump(data);
  if (judgement.verdict == CombinedDumpVerdict::kTooShort) {
    OutputMessage(FormatBoundedMessage(
        "**** File size (%d) is too small for 2Gen Additional + Standard Voice Params\r\n",
        static_cast<int>(data.size())));
    return ConversionEnding::kTooShort;
  }
  if (judgement.verdict == CombinedDumpVerdict::kWrongHeaderText) {
    OutputMessage("***** 2Gen voice has incorrect text header\r\n");
    return ConversionEnding::kBadCombinedDump;
  }
  // The same frame judgement again, for its messages (the channel line among them).
  const auto inner = data.subspan(kTx81zInnerMessageOffset);
  if (!CheckSysexEnvelope(inner)) {
    OutputMessage("**** Invalid SYSEX Format in 2Gen dump , aborting \r\n");
    return ConversionEnding::kBadCombinedDump;
  }
  if (judgement.verdict == CombinedDumpVerdict::kWrongInnerFormat) {
    OutputMessage("***** Format of 2Gen dump is incorrect, aborting \r\n");
    return ConversionEnding::kBadCombinedDump;
  }
  OutputMessage("Single voice data found in 2Gen dump - converting\r\n");
  return ConvertSingleVoice(input, inner.first<kFourOpSingleMessageBytes>(),
                            data.subspan<kTx81zAdditionalBlockOffset, kAdditionalBlockBytes>(), outputs);
}

}  // namespace opalwing
