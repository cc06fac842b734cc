#include "conversion/conversion_run.h"

#include <array>
#include <memory>
#include <new>

#include "sysex/dump_scan.h"
#include "sysex/dump_shape.h"
#include "sysex/sysex_checksum.h"
#include "sysex/sysex_envelope.h"
#include "conversion/output_files.h"
#include "conversion/sysex_envelope_check.h"
#include "conversion/voice_conversions.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "reporting/message_text.h"
#include "reporting/voice_listing.h"

// Under AddressSanitizer the input buffer's bytes behind the count read are poisoned
// while the handlers run, so that a fuzzer sees a read past the file as it would past a
// buffer of the file's own length. GCC says so with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define OPALWING_POISON_UNREAD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OPALWING_POISON_UNREAD 1
#endif
#endif
#ifdef OPALWING_POISON_UNREAD
#include <sanitizer/asan_interface.h>
#endif

namespace opalwing {
namespace {

// Marks buffer[count...] unreadable for as long as it lives (under AddressSanitizer).
class UnreadBytes {
 public:
  UnreadBytes(std::span<std::uint8_t> buffer, std::size_t count) : rest_(buffer.subspan(count)) {
#ifdef OPALWING_POISON_UNREAD
    ASAN_POISON_MEMORY_REGION(rest_.data(), rest_.size());
#endif
  }
  ~UnreadBytes() {
#ifdef OPALWING_POISON_UNREAD
    ASAN_UNPOISON_MEMORY_REGION(rest_.data(), rest_.size());
#endif
  }
  UnreadBytes(const UnreadBytes&) = delete;
  UnreadBytes& operator=(const UnreadBytes&) = delete;

 private:
  std::span<std::uint8_t> rest_;
};

// Taken afresh for every run and given back when it ends; neither is cleared, so
// nothing behind the count read may be taken as file data. The input buffer holds the
// single read's 32768 bytes, or with every dump asked for, one byte more than a scan
// takes, so that a longer file shows itself.
struct WorkBuffers {
  std::unique_ptr<std::uint8_t[]> input;
  std::size_t input_bytes = 0;
  std::unique_ptr<std::uint8_t[]> output;

  std::span<std::uint8_t> Input() const { return std::span<std::uint8_t>(input.get(), input_bytes); }
  OutputBuffer Output() const { return OutputBuffer(output.get(), kOutputBufferBytes); }
};

std::optional<WorkBuffers> AllocateWorkBuffers(const ConversionOptions& options) {
  WorkBuffers buffers;
  buffers.input_bytes = options.every_dump ? kMostScannedBytes + 1 : kInputBufferBytes;
  buffers.input.reset(new (std::nothrow) std::uint8_t[buffers.input_bytes]);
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
  Handler handler;
};

constexpr std::array<DispatchRow, 5> kDispatchTable{{
    {SysexFormat::kDx7SingleVoice, "Original DX single voice dump (DX7/DX9)\r\n", ListSingle},
    {SysexFormat::kFourOpSingleVoice, "Single voice data dump\r\n", ConvertSingle},
    {SysexFormat::kFourOpBank, "Bulk voice data dump\r\n", ConvertFourOpBank},
    {SysexFormat::kDx7Bank, "Origingal DX bulk voice dump (DX7/9)\r\nDisplaying settings\r\n", ListBank},
    {SysexFormat::kTx81zAdditional, "2GEN Single voice (DX11/TX81Z)\r\n", ConvertCombinedDump},
}};

// A shorter read is turned away before the handler, which takes its record at fixed
// offsets; the combined dump's handler judges its pair of messages itself.
std::size_t MinimumBytes(SysexFormat format) {
  const std::optional<DumpShape> shape = ShapeOfFormat(static_cast<std::uint8_t>(format));
  return shape ? shape->MessageBytes() : 0;
}

}  // namespace

ConversionEnding DispatchDump(const platform::InputFile& file, std::span<const std::uint8_t> data,
                              const RunOutputs& outputs) {
  if (!CheckSysexEnvelope(data)) return ConversionEnding::kNotYamahaSysex;
  for (const DispatchRow& row : kDispatchTable) {
    if (data[kFormatOffset] != static_cast<std::uint8_t>(row.format)) continue;
    OutputMessage(row.message);
    if (data.size() < MinimumBytes(row.format)) {
      OutputMessage(FormatBoundedMessage("**** File size (%d) is too small for this voice dump\r\n",
                                         static_cast<int>(data.size())));
      return ConversionEnding::kTooShort;
    }
    return row.handler(file, data, outputs);
  }
  OutputMessage("Invalid Voice Dump format\r\n");
  return ConversionEnding::kUnknownFormat;
}

namespace {

ConversionEnding ReadAndDispatch(const platform::InputFile& file, const WorkBuffers& buffers,
                                 const ConversionOptions& options, ConversionResult& result) {
  const platform::ReadResult read = platform::ReadInputFile(file, buffers.Input());
  if (!read.ok) {
    OutputMessage(FormatBoundedMessage("Failed to read file - error %d\n", read.error_code));
    return ConversionEnding::kNotRead;
  }
  const auto data = std::span<const std::uint8_t>(buffers.Input().first(read.count));
  const UnreadBytes unread(buffers.Input(), read.count);
  const RunOutputs outputs{buffers.Output(), result.written_files, options, result.voice_changes};
  if (options.every_dump) return ConvertEveryDump(file, data, outputs, result);
  result.checksums_match = EveryChecksumMatches(data);
  return DispatchDump(file, data, outputs);
}

}  // namespace

ConversionResult ConvertFile(const std::filesystem::path& path) { return ConvertFile(path, path); }

ConversionResult ConvertFile(const std::filesystem::path& path,
                             const std::filesystem::path& shown_name, const ConversionOptions& options) {
  const std::string shown = platform::PathToUtf8(shown_name);
  OutputMessage("\r\n*************************\r\nConversion - Start \r\n");
  OutputMessage(MessageText("Opening File '", Outside{shown}, "'\r\n"));
  const std::optional<WorkBuffers> buffers = AllocateWorkBuffers(options);
  if (!buffers) return ConversionResult{.ending = ConversionEnding::kNoMemory, .written_files = {}};
  const std::optional<platform::InputFile> file = platform::OpenInputFile(path);
  if (!file) {
    OutputMessage(MessageText("\n***ERROR - Unable to open file '", Outside{shown}, "'\r\n"));
    return ConversionResult{.ending = ConversionEnding::kNotOpened, .written_files = {}};
  }
  ConversionResult result;
  result.ending = ReadAndDispatch(*file, *buffers, options, result);
  result.failed_outputs = TakeOutputFailures();
  return result;
}

}  // namespace opalwing
