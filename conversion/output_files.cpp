#include "conversion/output_files.h"

#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"

namespace opalwing {
namespace {

enum class WriteOutcome { kWritten, kNotCreated, kNotWritten };

WriteOutcome WriteWholeFile(const std::filesystem::path& path,
                            std::span<const std::uint8_t> bytes) {
  std::optional<platform::OutputFile> file =
      platform::CreateOutputFile(path, platform::OutputSharing::kNone);
  if (!file) return WriteOutcome::kNotCreated;
  return file->Write(bytes) ? WriteOutcome::kWritten : WriteOutcome::kNotWritten;
}

}  // namespace

void ReportWrittenFiles(std::string_view output_name_utf8) {
  const std::string name(output_name_utf8);
  OutputMessage("Writing Files :\r\n\t");
  OutputMessage(FormatMessage("%s.syx", name.c_str()));
  OutputMessage("\r\n\t");
  OutputMessage(FormatMessage("%s.txt", name.c_str()));
  OutputMessage("\r\n");
  OutputMessage("\r\n======================================================\r\n");
}

bool WriteSysexFile(const std::filesystem::path& path, std::span<const std::uint8_t> message) {
  const std::string shown = platform::PathToUtf8(path);
  switch (WriteWholeFile(path, message)) {
    case WriteOutcome::kWritten:
      return true;
    case WriteOutcome::kNotCreated:
      OutputMessage(FormatMessage("Unable to create output file %s\r\n", shown.c_str()));
      return false;
    case WriteOutcome::kNotWritten:
      OutputMessage(FormatMessage("Failed to write to output file %s\r\n", shown.c_str()));
      return false;
  }
  return false;
}

bool WritePatchFile(const std::filesystem::path& path, std::string_view patch_text) {
  const std::string shown = platform::PathToUtf8(path);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(patch_text.data()),
                               patch_text.size());
  switch (WriteWholeFile(path, bytes)) {
    case WriteOutcome::kWritten:
      return true;
    case WriteOutcome::kNotCreated:
      OutputMessage(FormatMessage("**** Unable to create output file %s\r\n", shown.c_str()));
      return false;
    case WriteOutcome::kNotWritten:
      OutputMessage(FormatMessage("**** Failed to write to output file %s\r\n", shown.c_str()));
      return false;
  }
  return false;
}

std::string PatchTextHead(std::string_view output_name_utf8) {
  if (output_name_utf8.empty()) return {};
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
