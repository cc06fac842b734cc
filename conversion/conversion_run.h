// One conversion run: announce the file, read it once, check its SysEx envelope and
// hand it to the converter or lister for its format number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace opalwing {

inline constexpr std::size_t kInputBufferBytes = 0x8000;   // the single read's limit
inline constexpr std::size_t kOutputBufferBytes = 0x4000;

struct ConversionResult {
  // True when the run reported any failure: not opened, read failed, envelope
  // rejected, unknown format, too short, or an output file not written.
  bool failed = false;
};

// Runs one conversion of the file at path; every line goes to OutputMessage.
ConversionResult ConvertFile(const std::filesystem::path& path);

// Checks the envelope of the message of message.size() bytes and reports the
// channel; false (after its message) when the message is turned away.
bool CheckSysexEnvelope(std::span<const std::uint8_t> message);

}  // namespace opalwing
