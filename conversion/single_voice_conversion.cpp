#include <algorithm>

#include "sysex/dx7_single_voice.h"
#include "sysex/voice_name.h"
#include "conversion/output_files.h"
#include "conversion/output_naming.h"
#include "conversion/translation/sound_translation.h"
#include "conversion/voice_conversions.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "reporting/message_text.h"

namespace opalwing {
namespace {

// for_dx7: the voice is for a DX7-format instrument: translated by sound, keeping its
// own name, rather than the DX9 one.
// closest_dx9: translated by sound within what a DX9 holds.
std::span<const std::uint8_t> BuildSingleVoiceMessage(
    std::span<const std::uint8_t, kFourOpSingleMessageBytes> message,
    std::optional<AdditionalBlock> additional, OutputBuffer output, bool for_dx7, bool closest_dx9) {
  const auto source = message.subspan<kSysexHeaderBytes, kFourOpSingleDataBytes>();
  const auto record = output.subspan<kSysexHeaderBytes, kDx7SingleDataBytes>();
  if (for_dx7) {
    TranslateSingleVoiceBySound(source, additional, record);
  } else if (closest_dx9) {
    TranslateSingleVoiceForDx9(source, additional, record);
  } else {
    TranslateSingleVoice(source, additional, record);
  }
  if (for_dx7) {
    KeepVoiceName(source.subspan<FourOpSingleLayout::kNameOffset, kVoiceNameBytes>(),
                  record.subspan<Dx7SingleLayout::kNameOffset, kVoiceNameBytes>());
  }
  FrameDx7SingleMessage(output.first<kDx7SingleMessageBytes>());
  return output.first(kDx7SingleMessageBytes);
}

// A single voice's record and additional block, copied: the run's buffers are used
// again before its changes are described.
struct CopiedVoice {
  std::array<std::uint8_t, kFourOpSingleDataBytes> record{};
  std::optional<std::array<std::uint8_t, kAdditionalBlockBytes>> additional;

  std::optional<AdditionalBlock> Additional() const {
    return additional ? std::optional<AdditionalBlock>(*additional) : std::nullopt;
  }
  voices::FourOperatorVoice Read() const { return voices::ReadFourOperatorSingleVoice(record, Additional()); }
};

CopiedVoice CopyVoice(FourOpSingleRecord record, std::optional<AdditionalBlock> additional) {
  CopiedVoice copy;
  std::copy(record.begin(), record.end(), copy.record.begin());
  if (additional) std::copy(additional->begin(), additional->end(), copy.additional.emplace().begin());
  return copy;
}

}  // namespace

ConversionEnding ConvertSingleVoice(
    const platform::InputFile& input,
    std::span<const std::uint8_t, kFourOpSingleMessageBytes> message,
    std::optional<AdditionalBlock> additional, const RunOutputs& outputs) {
  const std::string voice_name(
      ReadVoiceName(message.subspan<kSysexHeaderBytes + FourOpSingleLayout::kNameOffset,
                                    kVoiceNameBytes>()));
  const std::optional<OutputNames> names = ApplyOutputNamingRule(input, 0, kDx9Prefix, outputs.dump_position);
  if (!names) return ConversionEnding::kOutputNotNamed;
  const std::string patch_text = BoundPatchText(
      PatchTextHead(names->output_name_utf8) + FormatText(" Patch Name: %s\r\n", voice_name.c_str()));
  OutputMessage(MessageText("Converting Voice : ", Outside{platform::Latin1ToUtf8(voice_name)}, "\r\n"));
  const auto sysex = BuildSingleVoiceMessage(message, additional, outputs.buffer, outputs.options.dx7_cartridge,
                                             outputs.options.closest_dx9);
  if (outputs.options.describe_changes) {
    const CopiedVoice copy = CopyVoice(message.subspan<kSysexHeaderBytes, kFourOpSingleDataBytes>(), additional);
    const bool closest_dx9 = outputs.options.closest_dx9;
    outputs.voice_changes.push_back({1, platform::Latin1ToUtf8(voice_name), [copy, closest_dx9] {
                                       return closest_dx9 ? TranslateBySound(copy.Read(), SoundTarget::kDx9).changes
                                                          : DescribeSingleVoiceChanges(copy.record, copy.Additional());
                                     }});
    if (outputs.options.dx7_cartridge) {
      outputs.voice_changes.push_back(
          {1, platform::Latin1ToUtf8(voice_name), [copy] { return TranslateBySound(copy.Read()).changes; }, 0, true});
    }
  }
  return WriteOutputFiles(input, *names, sysex, patch_text, outputs.written)
             ? ConversionEnding::kConverted
             : ConversionEnding::kOutputNotWritten;
}

}  // namespace opalwing
