#include "conversion/output_files.h"

#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"

namespace opalwing {
namespace {

// The two writers differ only in their messages: the patch file's begin with four
// asterisks, the sysex file's with none.
struct WriterMessages {
  const char* not_created;
  const char* not_written;
};
constexpr WriterMessages kSysexFileMessages{"Unable to create output file %s\r\n",
                                            "Failed to write to output file %s\r\n"};
constexpr WriterMessages kPatchFileMessages{"**** Unable to create output file %s\r\n",
                                            "**** Failed to write to output file %s\r\n"};

bool WriteOutputFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const WriterMessages& messages) {
  std::optional<platform::OutputFile> file =
      platform::CreateOutputFile(path, platform::OutputSharing::kNone);
  const char* failure = !file                 ? messages.not_created
                        : !file->Write(bytes) ? messages.not_written
                                              : nullptr;
  if (failure == nullptr) return true;
  OutputMessage(FormatMessage(failure, platform::PathToUtf8(path).c_str()));
  return false;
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
  return WriteOutputFile(path, message, kSysexFileMessages);
}

bool WritePatchFile(const std::filesystem::path& path, std::string_view patch_text) {
  return WriteOutputFile(
      path,
      std::span(reinterpret_cast<const std::uint8_t*>(patch_text.data()), patch_text.size()),
      kPatchFileMessages);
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
