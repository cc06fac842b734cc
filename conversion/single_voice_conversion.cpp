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
    // Copies of the record and its additional block: the run's buffers are used again.
    std::array<std::uint8_t, kFourOpSingleDataBytes> source{};
    const auto record = message.subspan<kSysexHeaderBytes, kFourOpSingleDataBytes>();
    std::copy(record.begin(), record.end(), source.begin());
    std::optional<std::array<std::uint8_t, kAdditionalBlockBytes>> block;
    if (additional) std::copy(additional->begin(), additional->end(), block.emplace().begin());
    const auto read = [source, block] {
      return voices::ReadFourOperatorSingleVoice(source, block ? std::optional<AdditionalBlock>(*block) : std::nullopt);
    };
    const bool closest_dx9 = outputs.options.closest_dx9;
    outputs.voice_changes.push_back({1, platform::Latin1ToUtf8(voice_name), [source, block, read, closest_dx9] {
                                       return closest_dx9 ? TranslateBySound(read(), SoundTarget::kDx9).changes
                                                          : DescribeSingleVoiceChanges(
                                                                source, block ? std::optional<AdditionalBlock>(*block)
                                                                              : std::nullopt);
                                     }});
    if (outputs.options.dx7_cartridge) {
      outputs.voice_changes.push_back(
          {1, platform::Latin1ToUtf8(voice_name), [read] { return TranslateBySound(read()).changes; }, 0, true});
    }
  }
  return WriteOutputFiles(input, *names, sysex, patch_text, outputs.written)
             ? ConversionEnding::kConverted
             : ConversionEnding::kOutputNotWritten;
}

}  // namespace opalwing
