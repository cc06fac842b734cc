#include "conversion/output_naming.h"

#include "platform/text_encoding.h"
#include "reporting/message_sink.h"

namespace opalwing {
namespace {

using NativeString = std::filesystem::path::string_type;

NativeString Native(const char* ascii) {
  return NativeString(ascii, ascii + std::char_traits<char>::length(ascii));
}

NativeString OutputName(const NativeString& base_name, int bank_number, const char* prefix,
                        std::size_t dump_position) {
  NativeString name = Native(prefix) + base_name;
  if (dump_position > 0) name += Native("_d") + Native(std::to_string(dump_position).c_str());
  if (bank_number > 0) name += Native("_") + Native(std::to_string(bank_number).c_str());
  return name;
}

}  // namespace

FinalPathParts SplitFinalPath(const NativeString& final_path) {
  // Backwards from the end to the second character: every dot met ends the name
  // there, and the last separator ends the scan. So the base name stops at the FIRST
  // dot of the file name, while dots in folder names stay.
  std::size_t end = final_path.size();
  std::size_t separator = 0;
  for (std::size_t pos = final_path.size(); pos-- > 1;) {
    if (final_path[pos] == platform::kPathSeparator) {
      separator = pos;
      break;
    }
    if (final_path[pos] == '.') end = pos;
  }
  const std::size_t base_start = std::min(separator + 1, final_path.size());
  return FinalPathParts{final_path.substr(0, base_start),
                        final_path.substr(base_start, std::max(end, base_start) - base_start)};
}

std::optional<OutputNames> ApplyOutputNamingRule(const platform::InputFile& input,
                                                 int bank_number, const char* prefix,
                                                 std::size_t dump_position) {
  const std::optional<std::filesystem::path> final_path = platform::GetFinalPath(input);
  if (!final_path) {
    OutputMessage("**** Unable to get the full path of the input file, no files written\r\n");
    return std::nullopt;
  }
  if (final_path->native().size() > kPathMaxUnits) {
    OutputMessage("**** Full path of the input file is too long, no files written\r\n");
    return std::nullopt;
  }
  const FinalPathParts parts = SplitFinalPath(final_path->native());
  const NativeString output_name = OutputName(parts.base_name, bank_number, prefix, dump_position);
  OutputNames names{
      .sysex_path = parts.folder + output_name + Native(".syx"),
      .patch_path = parts.folder + output_name + Native(".txt"),
      .output_name_utf8 = platform::PathToUtf8(output_name),
  };
  if (names.sysex_path.native().size() > kPathMaxUnits) {
    OutputMessage("**** Output file path would be too long, no files written\r\n");
    return std::nullopt;
  }
  return names;
}

}  // namespace opalwing
