// Data bytes of a SysEx message must stay below 80 hex: a higher one would end the
// message early on the synthesizer. Values copied from the input pass through here.
#pragma once

#include <cstdint>

namespace opalwing {

constexpr std::uint8_t SevenBits(unsigned value) { return static_cast<std::uint8_t>(value & 0x7F); }

}  // namespace opalwing
