#include "synthesis/dx7_dump.h"

#include "synthesis/dx7_patch.h"
#include "sysex/sysex_envelope.h"

namespace opalwing::synthesis {
namespace {

Dx7Dump Refuse(DumpProblem problem) { return Dx7Dump{problem, false, {}}; }

}  // namespace

Dx7Dump FindDx7Voices(std::span<const std::uint8_t> file) {
  if (file.size() <= kFormatOffset || file[kStatusOffset] != kSysexStart ||
      file.back() != kSysexEnd) {
    return Refuse(DumpProblem::kNotSysex);
  }
  if (file[kMakerOffset] != kYamahaId) return Refuse(DumpProblem::kNotYamaha);
  if (file[kChannelOffset] > kHighestChannelByte) return Refuse(DumpProblem::kBadChannel);
  const auto format = static_cast<SysexFormat>(file[kFormatOffset]);
  switch (format) {
    case SysexFormat::kDx7SingleVoice:
      if (file.size() < kDx7SingleMessageBytes) return Refuse(DumpProblem::kTooShort);
      return Dx7Dump{DumpProblem::kNone, false, file.subspan(kSysexHeaderBytes, kDx7SingleDataBytes)};
    case SysexFormat::kDx7Bank:
      if (file.size() < kBankMessageBytes) return Refuse(DumpProblem::kTooShort);
      return Dx7Dump{DumpProblem::kNone, true, file.subspan(kSysexHeaderBytes, kBankDataBytes)};
    case SysexFormat::kFourOpSingleVoice:
    case SysexFormat::kFourOpBank:
    case SysexFormat::kTx81zAdditional:
      return Refuse(DumpProblem::kFourOperator);
  }
  return Refuse(DumpProblem::kUnknownFormat);
}

std::optional<Patch> ReadDumpVoice(const Dx7Dump& dump, std::size_t index) {
  if (index >= dump.VoiceCount()) return std::nullopt;
  if (!dump.bank) {
    return ReadDx7Patch<Dx7SingleLayout>(dump.data.first<kDx7SingleDataBytes>());
  }
  return ReadDx7Patch<Dx7BankLayout>(
      dump.data.subspan(index * kDx7BankVoiceBytes).first<kDx7BankVoiceBytes>());
}

std::span<const std::uint8_t, kVoiceNameBytes> DumpVoiceName(const Dx7Dump& dump, std::size_t index) {
  if (index >= dump.VoiceCount()) RefuseIndex("voice past the dump");
  const std::size_t at = dump.bank ? index * kDx7BankVoiceBytes + Dx7BankLayout::kNameOffset
                                   : Dx7SingleLayout::kNameOffset;
  return dump.data.subspan(at).first<kVoiceNameBytes>();
}

}  // namespace opalwing::synthesis
