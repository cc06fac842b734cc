#include "conversion/conversion_run.h"

#include <array>
#include <memory>
#include <new>

#include "sysex/sysex_envelope.h"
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

using Handler = bool (*)(const platform::InputFile&, std::span<const std::uint8_t>, OutputBuffer);

bool ListSingle(const platform::InputFile&, std::span<const std::uint8_t> data, OutputBuffer) {
  ListSingleVoice(data.first<kDx7SingleMessageBytes>());
  return true;
}

bool ListBank(const platform::InputFile&, std::span<const std::uint8_t> data, OutputBuffer) {
  for (std::size_t i = 0; i < kBankVoices; ++i) {
    ListBankVoice(data.subspan(kSysexHeaderBytes + kDx7BankVoiceBytes * i)
                      .first<kDx7BankVoiceBytes>(),
                  static_cast<int>(i));
  }
  return true;
}

bool ConvertSingle(const platform::InputFile& input, std::span<const std::uint8_t> data,
                   OutputBuffer output) {
  return ConvertSingleVoice(input, data.first<kFourOpSingleMessageBytes>(), output, std::nullopt);
}

bool ConvertFourOpBank(const platform::InputFile& input, std::span<const std::uint8_t> data,
                       OutputBuffer output) {
  return ConvertBank(input, data.first<kBankMessageBytes>(), output);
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

// True when the file's content was converted or listed without a failure.
bool ReadAndDispatch(const platform::InputFile& file, const WorkBuffers& buffers) {
  const platform::ReadResult read = platform::ReadInputFile(file, buffers.Input());
  if (!read.ok) {
    OutputMessage(FormatMessage("Failed to read file - error %d\n", read.error_code));
    return false;
  }
  const auto data = std::span<const std::uint8_t>(buffers.Input().first(read.count));
  if (!CheckSysexEnvelope(data)) return false;
  for (const DispatchRow& row : kDispatchTable) {
    if (data[kFormatOffset] != static_cast<std::uint8_t>(row.format)) continue;
    OutputMessage(row.message);
    if (data.size() < row.minimum_bytes) {
      OutputMessage(FormatMessage("**** File size (%d) is too small for this voice dump\r\n",
                                  static_cast<int>(data.size())));
      return false;
    }
    return row.handler(file, data, buffers.Output());
  }
  OutputMessage("Invalid Voice Dump format\r\n");
  return false;
}

}  // namespace

ConversionResult ConvertFile(const std::filesystem::path& path) {
  OutputMessage("\r\n*************************\r\nConversion - Start \r\n");
  OutputMessage(FormatMessage("Opening File '%s'\r\n", platform::PathToUtf8(path).c_str()));
  const std::optional<WorkBuffers> buffers = AllocateWorkBuffers();
  if (!buffers) return ConversionResult{.failed = true};
  const std::optional<platform::InputFile> file = platform::OpenInputFile(path);
  if (!file) {
    OutputMessage(FormatMessage("\n***ERROR - Unable to open file '%s'\r\n",
                                platform::PathToUtf8(path).c_str()));
    return ConversionResult{.failed = true};
  }
  const bool converted = ReadAndDispatch(*file, *buffers);
  return ConversionResult{.failed = !converted};
}

}  // namespace opalwing
