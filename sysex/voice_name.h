#pragma once

#include <cstdint>
#include <algorithm>
#include <span>
#include <string_view>

#include "sysex/voice_records.h"

namespace opalwing {

// The raw bytes of a 10-byte name field up to its first zero byte; trailing blanks
// stay. A view of the record's own bytes, so it lives as long as the record.
inline std::string_view ReadVoiceName(std::span<const std::uint8_t, kVoiceNameBytes> field) {
  const auto* bytes = reinterpret_cast<const char*>(field.data());
  return std::string_view(bytes, static_cast<std::size_t>(
                                     std::find(bytes, bytes + kVoiceNameBytes, '\0') - bytes));
}

}  // namespace opalwing
