#include "synthesis/voice_dump.h"

#include <algorithm>

#include "synthesis/voice_patch.h"
#include "sysex/combined_dump.h"
#include "sysex/sysex_checksum.h"
#include "sysex/sysex_envelope.h"
#include "sysex/sysex_frame.h"
#include "voices/dx7_reading.h"
#include "voices/four_operator_reading.h"

namespace opalwing::synthesis {
namespace {

VoiceDump Refuse(DumpProblem problem) { return VoiceDump{.problem = problem, .data = {}, .additional = {}}; }

DumpProblem ProblemOf(FrameVerdict verdict) {
  switch (verdict) {
    case FrameVerdict::kNotYamaha: return DumpProblem::kNotYamaha;
    case FrameVerdict::kBadChannel: return DumpProblem::kBadChannel;
    case FrameVerdict::kNotSysex:
    case FrameVerdict::kBadLastByte: return DumpProblem::kNotSysex;
    case FrameVerdict::kSound: break;
  }
  return DumpProblem::kNone;
}

std::uint8_t Note(DumpNote note) { return static_cast<std::uint8_t>(note); }

// The first message: up to the first F7 after the header, or the whole file.
std::span<const std::uint8_t> FirstMessage(std::span<const std::uint8_t> file) {
  const auto end = std::find(file.begin() + kSysexHeaderBytes, file.end(), kSysexEnd);
  return file.first(static_cast<std::size_t>(end - file.begin()) + 1);
}

// The notes on a message whose format holds data_bytes of data.
std::uint8_t NotesOn(std::span<const std::uint8_t> message, std::size_t data_bytes) {
  std::uint8_t notes = 0;
  if (ReadByteCount(message) != data_bytes) notes |= Note(DumpNote::kByteCount);
  const std::span<const std::uint8_t> body = message.subspan(kSysexHeaderBytes, message.size() - kSysexHeaderBytes - 1);
  if (std::any_of(body.begin(), body.end(), [](std::uint8_t b) { return b > 0x7F; })) {
    notes |= Note(DumpNote::kHighDataBits);
  }
  if (body.size() < data_bytes + 1) return notes | Note(DumpNote::kTruncated);
  if (body.size() > data_bytes + 1) notes |= Note(DumpNote::kLongerThanFormat);
  if (SysexChecksum(body.first(data_bytes)) != body[data_bytes]) notes |= Note(DumpNote::kChecksum);
  return notes;
}

// The voices of one message of a known format; notes_before: what was noted on the
// messages in front of it.
VoiceDump VoicesOf(std::span<const std::uint8_t> rest, const DumpShape& shape, std::uint8_t notes_before) {
  const std::span<const std::uint8_t> message = FirstMessage(rest);
  std::uint8_t notes = notes_before | NotesOn(message, shape.data_bytes);
  if (message.size() < rest.size()) notes |= Note(DumpNote::kMoreMessages);
  // Whole records only: a bank cut short plays the voices it still holds.
  const std::size_t between = message.size() - kSysexHeaderBytes - 1;   // data and checksum
  const std::size_t held = between == 0 ? 0 : std::min(between - 1, shape.data_bytes);
  const std::size_t voices = std::min(held / shape.record_bytes, shape.most_voices);
  if (voices == 0) return Refuse(DumpProblem::kTooShort);
  return VoiceDump{.problem = DumpProblem::kNone, .kind = shape.kind,
                   .data = message.subspan(kSysexHeaderBytes, voices * shape.record_bytes), .voices = voices,
                   .notes = notes, .additional = {}};
}

// A TX81Z single voice: the additional block's message, then the voice's own, judged
// as the conversion judges them.
VoiceDump VoicesOfCombinedDump(std::span<const std::uint8_t> file) {
  constexpr std::size_t kAdditionalDataBytes = kTx81zHeaderText.size() + kAdditionalBlockBytes;
  switch (JudgeCombinedDump(file).verdict) {
    case CombinedDumpVerdict::kSound: break;
    case CombinedDumpVerdict::kTooShort: return Refuse(DumpProblem::kTooShort);
    default: return Refuse(DumpProblem::kBadCombinedDump);
  }
  VoiceDump dump = VoicesOf(file.subspan(kTx81zInnerMessageOffset), *ShapeOfFormat(static_cast<std::uint8_t>(SysexFormat::kFourOpSingleVoice)),
                            NotesOn(file.first(kTx81zInnerMessageOffset), kAdditionalDataBytes));
  dump.additional = file.subspan(kTx81zAdditionalBlockOffset, kAdditionalBlockBytes);
  return dump;
}

}  // namespace

VoiceDump FindDumpVoices(std::span<const std::uint8_t> file) {
  const FrameJudgement judgement = JudgeSysexFrame(file);
  if (judgement.verdict != FrameVerdict::kSound) return Refuse(ProblemOf(judgement.verdict));
  if (file.size() <= kSysexHeaderBytes) return Refuse(DumpProblem::kTooShort);
  const auto format = static_cast<SysexFormat>(file[kFormatOffset]);
  if (format == SysexFormat::kTx81zAdditional) return VoicesOfCombinedDump(file);
  const std::optional<DumpShape> shape = ShapeOfFormat(file[kFormatOffset]);
  if (!shape) return Refuse(DumpProblem::kUnknownFormat);
  return VoicesOf(file, *shape, 0);
}

VoiceDump FindDumpVoices(const FoundDump& dump) {
  if (dump.bytes.back() != kSysexEnd) return Refuse(DumpProblem::kCutShort);
  return FindDumpVoices(dump.bytes);
}

namespace {

std::size_t NameOffset(DumpKind kind) {
  switch (kind) {
    case DumpKind::kDx7Single: return Dx7SingleLayout::kNameOffset;
    case DumpKind::kDx7Bank: return Dx7BankLayout::kNameOffset;
    case DumpKind::kFourOpSingle: return FourOpSingleLayout::kNameOffset;
    case DumpKind::kFourOpBank: return FourOpBankLayout::kNameOffset;
  }
  return 0;
}

std::size_t RecordBytes(DumpKind kind) { return kind == DumpKind::kFourOpBank ? kFourOpBankVoiceBytes : kDx7BankVoiceBytes; }

}  // namespace

const char* DescribeDumpNote(DumpNote note) {
  switch (note) {
    case DumpNote::kChecksum: return "the dump's checksum does not match its data";
    case DumpNote::kByteCount: return "the dump's byte count is not its format's";
    case DumpNote::kHighDataBits: return "the dump holds data bytes above 7F, which are not MIDI data";
    case DumpNote::kLongerThanFormat: return "the dump is longer than its format; the rest is not played";
    case DumpNote::kTruncated: return "the dump is cut short; only its whole voices are played";
    case DumpNote::kMoreMessages: return "more messages follow the dump's first; only the first is played";
  }
  return "";
}


std::optional<voices::FourOperatorVoice> ReadDumpFourOperatorVoice(const VoiceDump& dump, std::size_t index) {
  if (index >= dump.VoiceCount()) return std::nullopt;
  switch (dump.kind) {
    case DumpKind::kFourOpSingle: {
      std::optional<voices::AdditionalBlock> additional;
      if (dump.additional.size() == kAdditionalBlockBytes) additional = dump.additional.first<kAdditionalBlockBytes>();
      return voices::ReadFourOperatorSingleVoice(dump.data.first<kFourOpSingleDataBytes>(), additional);
    }
    case DumpKind::kFourOpBank:
      return voices::ReadFourOperatorBankVoice(
          dump.data.subspan(index * kFourOpBankVoiceBytes).first<kFourOpBankVoiceBytes>());
    case DumpKind::kDx7Single:
    case DumpKind::kDx7Bank: break;
  }
  return std::nullopt;
}

std::optional<Patch> ReadDumpVoice(const VoiceDump& dump, std::size_t index) {
  if (index >= dump.VoiceCount()) return std::nullopt;
  switch (dump.kind) {
    case DumpKind::kDx7Single: return MakeDx7Patch(voices::ReadDx7SingleVoice(dump.data.first<kDx7SingleDataBytes>()));
    case DumpKind::kDx7Bank:
      return MakeDx7Patch(
          voices::ReadDx7BankVoice(dump.data.subspan(index * kDx7BankVoiceBytes).first<kDx7BankVoiceBytes>()));
    case DumpKind::kFourOpSingle:
    case DumpKind::kFourOpBank: return MakeFourOperatorPatch(*ReadDumpFourOperatorVoice(dump, index));
  }
  return std::nullopt;
}

std::span<const std::uint8_t, kVoiceNameBytes> DumpVoiceName(const VoiceDump& dump, std::size_t index) {
  if (index >= dump.VoiceCount()) RefuseIndex("voice past the dump");
  const std::size_t at = (dump.Bank() ? index * RecordBytes(dump.kind) : 0) + NameOffset(dump.kind);
  return dump.data.subspan(at).first<kVoiceNameBytes>();
}

}  // namespace opalwing::synthesis
