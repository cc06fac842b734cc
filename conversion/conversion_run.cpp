#include "conversion/conversion_run.h"

#include "sysex/sysex_checksum.h"

#include <array>
#include <memory>
#include <new>

#include "sysex/sysex_checksum.h"
#include "sysex/sysex_envelope.h"
#include "conversion/output_files.h"
#include "conversion/sysex_envelope_check.h"
#include "conversion/voice_conversions.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "reporting/voice_listing.h"

namespace opalwing {
namespace {

// Taken afresh for every run and given back when it ends; neither is cleared, so
// nothing behind the count read may be taken as file data.
struct WorkBuffers {
  std::unique_ptr<std::uint8_t[]> input;
  std::unique_ptr<std::uint8_t[]> output;

  std::span<std::uint8_t, kInputBufferBytes> Input() const {
    return std::span<std::uint8_t, kInputBufferBytes>(input.get(), kInputBufferBytes);
  }
  OutputBuffer Output() const { return OutputBuffer(output.get(), kOutputBufferBytes); }
};

std::optional<WorkBuffers> AllocateWorkBuffers() {
  WorkBuffers buffers;
  buffers.input.reset(new (std::nothrow) std::uint8_t[kInputBufferBytes]);
  if (!buffers.input) {
    OutputMessage("*** Unable to allocate input buffer\r\n");
    return std::nullopt;
  }
  buffers.output.reset(new (std::nothrow) std::uint8_t[kOutputBufferBytes]);
  if (!buffers.output) {
    OutputMessage("*** Unable to allocate output buffer\r\n");
    return std::nullopt;
  }
  return buffers;
}

using Handler = ConversionEnding (*)(const platform::InputFile&, std::span<const std::uint8_t>,
                                     const RunOutputs&);

ConversionEnding ListSingle(const platform::InputFile&, std::span<const std::uint8_t> data,
                            const RunOutputs&) {
  ListSingleVoice(data.first<kDx7SingleMessageBytes>());
  return ConversionEnding::kListed;
}

ConversionEnding ListBank(const platform::InputFile&, std::span<const std::uint8_t> data,
                          const RunOutputs&) {
  for (std::size_t i = 0; i < kBankVoices; ++i) {
    ListBankVoice(data.subspan(kSysexHeaderBytes + kDx7BankVoiceBytes * i)
                      .first<kDx7BankVoiceBytes>(),
                  static_cast<int>(i));
  }
  return ConversionEnding::kListed;
}

ConversionEnding ConvertSingle(const platform::InputFile& input,
                               std::span<const std::uint8_t> data, const RunOutputs& outputs) {
  return ConvertSingleVoice(input, data.first<kFourOpSingleMessageBytes>(), std::nullopt, outputs);
}

ConversionEnding ConvertFourOpBank(const platform::InputFile& input,
                                   std::span<const std::uint8_t> data, const RunOutputs& outputs) {
  return ConvertBank(input, data.first<kBankMessageBytes>(), outputs);
}

struct DispatchRow {
  SysexFormat format;
  const char* message;
  // A shorter read is turned away before the handler, which takes its record at fixed
  // offsets. 0: the handler checks the size itself.
  std::size_t minimum_bytes;
  Handler handler;
};

constexpr std::array<DispatchRow, 5> kDispatchTable{{
    {SysexFormat::kDx7SingleVoice, "Original DX single voice dump (DX7/DX9)\r\n",
     kDx7SingleMessageBytes, ListSingle},
    {SysexFormat::kFourOpSingleVoice, "Single voice data dump\r\n", kFourOpSingleMessageBytes,
     ConvertSingle},
    {SysexFormat::kFourOpBank, "Bulk voice data dump\r\n", kBankMessageBytes, ConvertFourOpBank},
    {SysexFormat::kDx7Bank, "Origingal DX bulk voice dump (DX7/9)\r\nDisplaying settings\r\n",
     kBankMessageBytes, ListBank},
    {SysexFormat::kTx81zAdditional, "2GEN Single voice (DX11/TX81Z)\r\n", 0, ConvertCombinedDump},
}};

ConversionEnding ReadAndDispatch(const platform::InputFile& file, const WorkBuffers& buffers,
                                 const ConversionOptions& options, ConversionResult& result) {
  const platform::ReadResult read = platform::ReadInputFile(file, buffers.Input());
  if (!read.ok) {
    OutputMessage(FormatBoundedMessage("Failed to read file - error %d\n", read.error_code));
    return ConversionEnding::kNotRead;
  }
  const auto data = std::span<const std::uint8_t>(buffers.Input().first(read.count));
  result.checksums_match = EveryChecksumMatches(data);
  if (!CheckSysexEnvelope(data)) return ConversionEnding::kNotYamahaSysex;
  for (const DispatchRow& row : kDispatchTable) {
    if (data[kFormatOffset] != static_cast<std::uint8_t>(row.format)) continue;
    OutputMessage(row.message);
    if (data.size() < row.minimum_bytes) {
      OutputMessage(FormatBoundedMessage("**** File size (%d) is too small for this voice dump\r\n",
                                         static_cast<int>(data.size())));
      return ConversionEnding::kTooShort;
    }
    return row.handler(file, data, RunOutputs{buffers.Output(), result.written_files, options, result.voice_changes});
  }
  OutputMessage("Invalid Voice Dump format\r\n");
  return ConversionEnding::kUnknownFormat;
}

}  // namespace

ConversionResult ConvertFile(const std::filesystem::path& path) { return ConvertFile(path, path); }

ConversionResult ConvertFile(const std::filesystem::path& path,
                             const std::filesystem::path& shown_name, const ConversionOptions& options) {
  const std::string shown = platform::PathToUtf8(shown_name);
  OutputMessage("\r\n*************************\r\nConversion - Start \r\n");
  OutputMessage(FormatBoundedMessage("Opening File '%s'\r\n", shown.c_str()));
  const std::optional<WorkBuffers> buffers = AllocateWorkBuffers();
  if (!buffers) return ConversionResult{.ending = ConversionEnding::kNoMemory, .written_files = {}};
  const std::optional<platform::InputFile> file = platform::OpenInputFile(path);
  if (!file) {
    OutputMessage(FormatBoundedMessage("\n***ERROR - Unable to open file '%s'\r\n", shown.c_str()));
    return ConversionResult{.ending = ConversionEnding::kNotOpened, .written_files = {}};
  }
  ConversionResult result;
  result.ending = ReadAndDispatch(*file, *buffers, options, result);
  result.failed_outputs = TakeOutputFailures();
  return result;
}

}  // namespace opalwing
