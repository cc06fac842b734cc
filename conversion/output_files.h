// Reporting and writing the two files of a conversion.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace opalwing {

// A patch text longer than this is cut at the last whole character that fits.
inline constexpr std::size_t kPatchTextMaxBytes = 1023;

// "Writing Files :" with both file names and the separator line, before either file
// is created.
void ReportWrittenFiles(std::string_view output_name_utf8);

// Each creates or replaces the file and writes it whole; false after reporting a
// failure.
bool WriteSysexFile(const std::filesystem::path& path, std::span<const std::uint8_t> message);
bool WritePatchFile(const std::filesystem::path& path, std::string_view patch_text);

// The file names head every patch text; it is left out when the output name has no
// UTF-8 form.
std::string PatchTextHead(std::string_view output_name_utf8);
std::string BoundPatchText(std::string text);

}  // namespace opalwing
