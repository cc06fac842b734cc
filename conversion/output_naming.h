// Where a conversion's files go: beside the input's final path, named after the part
// of its file name before the first dot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace opalwing {

// Paths, like the final path they come from, are bounded to this many units.
inline constexpr std::size_t kPathMaxUnits = 1023;

struct OutputNames {
  std::filesystem::path sysex_path;
  std::filesystem::path patch_path;
  std::string output_name_utf8;   // "DX9_Base", "DX9_Base_2", "DX7_Base", "DX9_Base_d3_2"
};

// Splits a final path into its folder (with the closing separator) and its base name.
struct FinalPathParts {
  std::filesystem::path::string_type folder;
  std::filesystem::path::string_type base_name;
};
FinalPathParts SplitFinalPath(const std::filesystem::path::string_type& final_path);

// The files' names begin with the kind of data they hold.
inline constexpr char kDx9Prefix[] = "DX9_";
inline constexpr char kDx7CartridgePrefix[] = "DX7_";   // a 32-voice DX7 bank

// bank_number 0 for a single voice (or a whole DX7 cartridge), 1 or 2 for a DX9 bank;
// dump_position 0, or the dump's place in its file when every dump is converted
// ("DX9_Base_d2_1"). Reports and gives nothing when the final path cannot be had or a
// path would not fit its bound.
std::optional<OutputNames> ApplyOutputNamingRule(const platform::InputFile& input,
                                                 int bank_number, const char* prefix = kDx9Prefix,
                                                 std::size_t dump_position = 0);

}  // namespace opalwing
