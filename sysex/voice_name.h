#pragma once

#include <cstdint>
#include <string>

#include "sysex/voice_records.h"

namespace opalwing {

// The raw bytes of a 10-byte name field up to its first zero byte; trailing blanks stay.
inline std::string ReadVoiceName(const std::uint8_t* field) {
  std::string name;
  for (std::size_t i = 0; i < kVoiceNameBytes && field[i] != 0; ++i) {
    name += static_cast<char>(field[i]);
  }
  return name;
}

}  // namespace opalwing
