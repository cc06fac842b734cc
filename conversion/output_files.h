// Reporting and writing the two files of a conversion.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/output_naming.h"
#include "platform/platform.h"

namespace opalwing {

// A patch text longer than this is cut at the last whole character that fits.
inline constexpr std::size_t kPatchTextMaxBytes = 1023;

// Reports the two files ("Writing Files :"), then creates or replaces each and writes
// it whole, never over the open input, adding each written to written; false after
// reporting any failure.
bool WriteOutputFiles(const platform::InputFile& input, const OutputNames& names,
                      std::span<const std::uint8_t> sysex, std::string_view patch_text,
                      WrittenFiles& written);

// The outputs of the run under way that failed so far, handed over and forgotten:
// ConvertFile takes them into its result.
std::vector<OutputFailure> TakeOutputFailures();

// The file names head every patch text.
std::string PatchTextHead(std::string_view output_name_utf8);
std::string BoundPatchText(std::string text);

}  // namespace opalwing
