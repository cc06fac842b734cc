#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <string_view>
#include <vector>

#include "conversion/built_bank.h"
#include "conversion/distinct_voices.h"
#include "sysex/sysex_checksum.h"
#include "sysex/voice_name.h"
#include "conversion/output_files.h"
#include "conversion/output_naming.h"
#include "conversion/translation/sound_translation.h"
#include "conversion/voice_conversions.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"

namespace opalwing {
namespace {

// The DX9 plays only the first 20 voices of a bank, so 32 input voices need two
// banks: 1-20 and 13-32, with 13-20 in both.
constexpr std::size_t kVoicesPerOutputBank = 20;
constexpr std::size_t kBankStartStep = 12;
constexpr std::uint8_t kFillerByte = 0x2E;
constexpr int kOutputBanks = 2;

constexpr std::size_t InputVoice(int bank_number, std::size_t slot) {
  return kBankStartStep * static_cast<std::size_t>(bank_number - 1) + slot;
}

// "%02d - %s\r\n", put together by hand: it is made for every voice.
void AppendPatchListLine(std::string& patch_list, std::size_t number, std::string_view name) {
  if (number < 10) patch_list += '0';
  patch_list += std::to_string(number);
  patch_list += " - ";
  patch_list += name;
  patch_list += "\r\n";
}

std::string PatchTextTitle() { return "\r\n     Patches\r\n=================\r\n"; }

// "Converting Voice (%u) : %s\r\n", put together by hand in a buffer: a bank has forty
// of them, and printing them cost more than translating the voices.
void ReportBankVoice(std::size_t number, std::string_view name) {
  constexpr std::string_view kStart = "Converting Voice (";
  constexpr std::string_view kBetween = ") : ";
  std::array<char, kStart.size() + 20 + kBetween.size() + 2 * kVoiceNameBytes + 2> message;
  char* end = std::copy(kStart.begin(), kStart.end(), message.data());
  end = std::to_chars(end, end + 20, number).ptr;
  end = std::copy(kBetween.begin(), kBetween.end(), end);
  const std::size_t name_at = static_cast<std::size_t>(end - message.data());
  end = platform::WriteLatin1AsUtf8(name, end);
  const OutsideSpan name_span{name_at, static_cast<std::size_t>(end - message.data()) - name_at};
  *end++ = '\r';
  *end++ = '\n';
  OutputMessage(std::string_view(message.data(), static_cast<std::size_t>(end - message.data())),
                std::span(&name_span, 1));
}

// Input voice voice_index of the bank message.
FourOpBankRecord InputRecord(std::span<const std::uint8_t, kBankMessageBytes> message, std::size_t voice_index) {
  return message.subspan(kSysexHeaderBytes + kFourOpBankVoiceBytes * voice_index).first<kFourOpBankVoiceBytes>();
}

// A DX9 bank's voices are numbered, translated as described or, for the closest DX9
// voices, by sound; a DX7 cartridge's are translated by sound and keep their own names.
enum class BankKind { kDx9, kClosestDx9, kCartridge };

// Translates count input voices from first on into slots 0 to count - 1 of the DX7
// bank message in output, each reported, and gives their patch list lines. The caller
// fills the slots after them; FinishBank frames the message.
std::string TranslateIntoBank(std::span<const std::uint8_t, kBankMessageBytes> message, std::size_t first,
                              std::size_t count, BankKind kind, OutputBuffer output) {
  std::copy(kDx7BankHeader.begin(), kDx7BankHeader.end(), output.begin());
  std::string patch_list;
  for (std::size_t slot = 0; slot < count; ++slot) {
    const FourOpBankRecord voice = InputRecord(message, first + slot);
    const auto name = voice.subspan<FourOpBankLayout::kNameOffset, kVoiceNameBytes>();
    const std::string_view shown_name = ReadVoiceName(name);
    AppendPatchListLine(patch_list, slot + 1, shown_name);
    ReportBankVoice(slot + 1, shown_name);
    const Dx7BankRecord record =
        output.subspan(kSysexHeaderBytes + kDx7BankVoiceBytes * slot).first<kDx7BankVoiceBytes>();
    if (kind == BankKind::kDx9) {
      TranslateBankVoice(voice, static_cast<std::uint32_t>(slot), record);
    } else if (kind == BankKind::kClosestDx9) {
      TranslateBankVoiceForDx9(voice, static_cast<unsigned>(slot + 1), record);
    } else {
      TranslateBankVoiceBySound(voice, record);
      KeepVoiceName(name, record.subspan<Dx7BankLayout::kNameOffset, kVoiceNameBytes>());
    }
  }
  return patch_list;
}

void FinishBank(OutputBuffer output) {
  const auto data = output.subspan<kSysexHeaderBytes, kBankDataBytes>();
  output[kSysexHeaderBytes + kBankDataBytes] = SysexChecksum(data);
  output[kBankMessageBytes - 1] = kSysexEnd;
}

// Builds bank bank_number in output and gives its patch list lines.
std::string BuildOutputBank(std::span<const std::uint8_t, kBankMessageBytes> message,
                            int bank_number, BankKind kind, OutputBuffer output) {
  std::string patch_list =
      TranslateIntoBank(message, InputVoice(bank_number, 0), kVoicesPerOutputBank, kind, output);
  const auto data = output.subspan<kSysexHeaderBytes, kBankDataBytes>();
  std::fill(data.begin() + kVoicesPerOutputBank * kDx7BankVoiceBytes, data.end(), kFillerByte);
  FinishBank(output);
  return patch_list;
}

ConversionEnding ConvertOutputBank(const platform::InputFile& input,
                                   std::span<const std::uint8_t, kBankMessageBytes> message,
                                   int bank_number, BankKind kind, OutputBuffer output, WrittenFiles& written,
                                   std::size_t dump_position) {
  const std::optional<OutputNames> names = ApplyOutputNamingRule(input, bank_number, kDx9Prefix, dump_position);
  if (!names) return ConversionEnding::kOutputNotNamed;
  OutputMessage("\r\n");
  const std::string patch_list = BuildOutputBank(message, bank_number, kind, output);
  const std::string patch_text =
      BoundPatchText(PatchTextHead(names->output_name_utf8) + PatchTextTitle() + patch_list);
  return WriteOutputFiles(input, *names, output.first(kBankMessageBytes), patch_text, written)
             ? ConversionEnding::kConverted
             : ConversionEnding::kOutputNotWritten;
}

// Every voice of the input, in order, under its own name: one 32-voice DX7 bank.
std::string BuildCartridge(std::span<const std::uint8_t, kBankMessageBytes> message, OutputBuffer output) {
  std::string patch_list = TranslateIntoBank(message, 0, kBankVoices, BankKind::kCartridge, output);
  FinishBank(output);
  return patch_list;
}

using TranslatedVoices = std::bitset<kBankVoices>;

// The input voices the set does not hold yet, in input order, each then held: a voice
// twice in the bank is kept at its first place.
std::vector<FourOpBankRecord> KeepNewVoices(std::span<const std::uint8_t, kBankMessageBytes> message,
                                            DistinctVoices& held, TranslatedVoices& kept) {
  std::vector<FourOpBankRecord> voices;
  for (std::size_t voice_index = 0; voice_index < kBankVoices; ++voice_index) {
    const FourOpBankRecord voice = InputRecord(message, voice_index);
    if (!held.HoldIfNew(voice)) continue;
    voices.push_back(voice);
    kept.set(voice_index);
  }
  return voices;
}

// The cartridge of the voices no earlier cartridge of the batch holds, made as the bank
// builder makes a cartridge of the same voices. Nothing is written when every voice
// is held, and the run has not failed for it.
ConversionEnding ConvertDistinctCartridge(const platform::InputFile& input, const OutputNames& names,
                                          std::span<const std::uint8_t, kBankMessageBytes> message,
                                          const RunOutputs& outputs, TranslatedVoices& kept) {
  OutputMessage("\r\n");
  const std::vector<FourOpBankRecord> voices =
      KeepNewVoices(message, *outputs.options.distinct_cartridge_voices, kept);
  const std::optional<BuiltBank> built = BuildChosenBank(voices, BuiltBankKind::kDx7Cartridge);
  if (!built) {
    OutputMessage("Every voice of this bank is in a DX7 cartridge already: no cartridge written\r\n");
    return ConversionEnding::kConverted;
  }
  const std::string patch_text =
      BoundPatchText(PatchTextHead(names.output_name_utf8) + PatchTextTitle() + built->patch_list);
  return WriteOutputFiles(input, names, built->message, patch_text, outputs.written)
             ? ConversionEnding::kConverted
             : ConversionEnding::kOutputNotWritten;
}

// kept gets the input voices the cartridge holds.
ConversionEnding ConvertCartridge(const platform::InputFile& input,
                                  std::span<const std::uint8_t, kBankMessageBytes> message,
                                  const RunOutputs& outputs, TranslatedVoices& kept) {
  const std::optional<OutputNames> names = ApplyOutputNamingRule(input, 0, kDx7CartridgePrefix, outputs.dump_position);
  if (!names) return ConversionEnding::kOutputNotNamed;
  if (outputs.options.distinct_cartridge_voices) return ConvertDistinctCartridge(input, *names, message, outputs, kept);
  OutputMessage("\r\n");
  const std::string patch_list = BuildCartridge(message, outputs.buffer);
  kept.set();
  const std::string patch_text =
      BoundPatchText(PatchTextHead(names->output_name_utf8) + PatchTextTitle() + patch_list);
  return WriteOutputFiles(input, *names, outputs.buffer.first(kBankMessageBytes), patch_text, outputs.written)
             ? ConversionEnding::kConverted
             : ConversionEnding::kOutputNotWritten;
}

// A bank voice's record, copied for describing its changes later: the run's buffers are
// used again.
using BankVoiceCopy = std::array<std::uint8_t, kFourOpBankVoiceBytes>;
BankVoiceCopy CopyOf(FourOpBankRecord voice) {
  BankVoiceCopy copy{};
  std::copy(voice.begin(), voice.end(), copy.begin());
  return copy;
}

// Each voice once, in input order, whichever banks it went into.
void DescribeTranslatedVoices(std::span<const std::uint8_t, kBankMessageBytes> message,
                              const TranslatedVoices& translated, bool closest_dx9, VoiceChangeLists& lists) {
  for (std::size_t voice_index = 0; voice_index < kBankVoices; ++voice_index) {
    if (!translated[voice_index]) continue;
    const FourOpBankRecord voice = InputRecord(message, voice_index);
    const auto name = voice.subspan<FourOpBankLayout::kNameOffset, kVoiceNameBytes>();
    const BankVoiceCopy record = CopyOf(voice);
    lists.push_back({voice_index + 1, platform::Latin1ToUtf8(ReadVoiceName(name)), [record, closest_dx9] {
                       return closest_dx9 ? TranslateBySound(voices::ReadFourOperatorBankVoice(record), SoundTarget::kDx9).changes
                                          : DescribeBankVoiceChanges(record);
                     }});
  }
}

// The cartridge's voices, each once, in input order, after the DX9 voices' lists.
void DescribeCartridgeVoices(std::span<const std::uint8_t, kBankMessageBytes> message, const TranslatedVoices& kept,
                             VoiceChangeLists& lists) {
  for (std::size_t voice_index = 0; voice_index < kBankVoices; ++voice_index) {
    if (!kept[voice_index]) continue;
    const FourOpBankRecord voice = InputRecord(message, voice_index);
    const auto name = voice.subspan<FourOpBankLayout::kNameOffset, kVoiceNameBytes>();
    const BankVoiceCopy record = CopyOf(voice);
    lists.push_back({voice_index + 1, platform::Latin1ToUtf8(ReadVoiceName(name)),
                     [record] { return TranslateBySound(voices::ReadFourOperatorBankVoice(record)).changes; }, 0, true});
  }
}

}  // namespace

std::size_t MostBuiltBankVoices(BuiltBankKind kind) {
  return kind == BuiltBankKind::kDx9Bank ? kVoicesPerOutputBank : kBankVoices;
}

std::optional<BuiltBank> BuildChosenBank(std::span<const FourOpBankRecord> voices, BuiltBankKind kind) {
  if (voices.empty() || voices.size() > MostBuiltBankVoices(kind)) return std::nullopt;
  // The chosen voices as the bank a Convert would read, in slots 1 on: the same
  // translation into the same slots then gives the same bytes.
  std::array<std::uint8_t, kBankMessageBytes> chosen{};
  for (std::size_t slot = 0; slot < voices.size(); ++slot) {
    std::copy(voices[slot].begin(), voices[slot].end(),
              chosen.begin() + kSysexHeaderBytes + kFourOpBankVoiceBytes * slot);
  }
  std::array<std::uint8_t, kOutputBufferBytes> output{};
  const BankKind translation = kind == BuiltBankKind::kDx9Bank ? BankKind::kDx9 : BankKind::kCartridge;
  BuiltBank built;
  built.patch_list = TranslateIntoBank(chosen, 0, voices.size(), translation, output);
  const auto data = std::span(output).subspan<kSysexHeaderBytes, kBankDataBytes>();
  std::fill(data.begin() + static_cast<std::ptrdiff_t>(voices.size() * kDx7BankVoiceBytes), data.end(), kFillerByte);
  FinishBank(output);
  std::copy_n(output.begin(), kBankMessageBytes, built.message.begin());
  return built;
}

ConversionEnding ConvertBank(const platform::InputFile& input,
                             std::span<const std::uint8_t, kBankMessageBytes> message,
                             const RunOutputs& outputs) {
  ConversionEnding ending = ConversionEnding::kConverted;
  // A bank that could not be named is the one kind that translated none of its voices.
  TranslatedVoices translated;
  // Bank 2 is made whatever happened to bank 1; the first failure tells how the run ended.
  for (int bank_number = 1; bank_number <= kOutputBanks; ++bank_number) {
    const BankKind kind = outputs.options.closest_dx9 ? BankKind::kClosestDx9 : BankKind::kDx9;
    const ConversionEnding bank =
        ConvertOutputBank(input, message, bank_number, kind, outputs.buffer, outputs.written, outputs.dump_position);
    if (ending == ConversionEnding::kConverted) ending = bank;
    if (bank == ConversionEnding::kOutputNotNamed) continue;
    for (std::size_t slot = 0; slot < kVoicesPerOutputBank; ++slot) {
      translated.set(InputVoice(bank_number, slot));
    }
  }
  TranslatedVoices in_cartridge;
  if (outputs.options.dx7_cartridge) {
    const ConversionEnding cartridge = ConvertCartridge(input, message, outputs, in_cartridge);
    if (ending == ConversionEnding::kConverted) ending = cartridge;
    translated |= in_cartridge;
  }
  if (outputs.options.describe_changes) {
    DescribeTranslatedVoices(message, translated, outputs.options.closest_dx9, outputs.voice_changes);
    DescribeCartridgeVoices(message, in_cartridge, outputs.voice_changes);
  }
  return ending;
}

}  // namespace opalwing
