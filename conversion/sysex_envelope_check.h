// The SysEx envelope of a dump as the conversion run judges it, before its format.
#pragma once

#include <cstdint>
#include <span>

namespace opalwing {

// Checks the envelope of the message of message.size() bytes and reports the
// channel; false (after its message) when the message is turned away.
bool CheckSysexEnvelope(std::span<const std::uint8_t> message);

}  // namespace opalwing
