#include "conversion/output_files.h"

#include <utility>

#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "reporting/message_text.h"

namespace opalwing {
namespace {

// The two writers differ only in their messages: the patch file's begin with four
// asterisks, the sysex file's with none. Each message is its text, the path, CR LF.
struct WriterMessages {
  const char* not_created;
  const char* not_written;
};
constexpr WriterMessages kSysexFileMessages{"Unable to create output file ", "Failed to write to output file "};
constexpr WriterMessages kPatchFileMessages{"**** Unable to create output file ",
                                            "**** Failed to write to output file "};

// The run under way's failed outputs (one run at a time, as the log is one).
std::vector<OutputFailure> output_failures;

bool WriteOutputFile(const platform::InputFile& input, const std::filesystem::path& path,
                     std::span<const std::uint8_t> bytes, const WriterMessages& messages,
                     WrittenFiles& written) {
  const char* failure = nullptr;
  int cause = 0;
  switch (platform::WriteWholeFile(path, bytes, input, cause)) {
    case platform::WholeFileWrite::kWritten:
      written.push_back(path);
      return true;
    case platform::WholeFileWrite::kNotCreated:
      failure = messages.not_created;
      break;
    case platform::WholeFileWrite::kNotWritten:
      failure = messages.not_written;
      break;
  }
  OutputMessage(MessageText(failure, Outside{platform::ShownPath(path)}, "\r\n"));
  output_failures.push_back(OutputFailure{path, cause});
  return false;
}

// "Writing Files :" with both file names and the separator line, before either file
// is created.
void ReportWrittenFiles(std::string_view output_name_utf8) {
  const std::string name(output_name_utf8);
  OutputMessage("Writing Files :\r\n\t");
  OutputMessage(MessageText(Outside{name}, ".syx"));
  OutputMessage("\r\n\t");
  OutputMessage(MessageText(Outside{name}, ".txt"));
  OutputMessage("\r\n");
  OutputMessage("\r\n======================================================\r\n");
}

}  // namespace

bool WriteOutputFiles(const platform::InputFile& input, const OutputNames& names,
                      std::span<const std::uint8_t> sysex, std::string_view patch_text,
                      WrittenFiles& written) {
  ReportWrittenFiles(names.output_name_utf8);
  // A failed sysex file does not stop its patch file.
  const bool sysex_written =
      WriteOutputFile(input, names.sysex_path, sysex, kSysexFileMessages, written);
  const bool patch_written = WriteOutputFile(
      input, names.patch_path,
      std::span(reinterpret_cast<const std::uint8_t*>(patch_text.data()), patch_text.size()),
      kPatchFileMessages, written);
  return sysex_written && patch_written;
}

std::vector<OutputFailure> TakeOutputFailures() { return std::exchange(output_failures, {}); }

std::string PatchTextHead(std::string_view output_name_utf8) {
  const std::string name(output_name_utf8);
  return FormatText(
      "-------------\r\n  Sysex File : %s.syx\r\n  Patch File : %s.txt\r\n-------------\r\n",
      name.c_str(), name.c_str());
}

std::string BoundPatchText(std::string text) {
  text.resize(platform::CutAtCharacterBoundary(text, kPatchTextMaxBytes).size());
  return text;
}

}  // namespace opalwing
