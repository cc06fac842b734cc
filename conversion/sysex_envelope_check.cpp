#include "conversion/sysex_envelope_check.h"

#include "sysex/sysex_envelope.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"

namespace opalwing {

// Only the frame is judged: neither the byte count, nor the checksum, nor the length
// against the format.
bool CheckSysexEnvelope(std::span<const std::uint8_t> message) {
  auto byte_at = [message](std::size_t offset) -> int {
    return offset < message.size() ? message[offset] : -1;
  };
  if (byte_at(kStatusOffset) != kSysexStart) {
    OutputMessage("**** Not a MIDI Sysex file\r\n");
    return false;
  }
  if (byte_at(kMakerOffset) != kYamahaId) {
    OutputMessage("**** Not a Yamaha SysEx File\r\n");
    return false;
  }
  const int channel = byte_at(kChannelOffset);
  if (channel < 0 || channel > kHighestChannelByte) {
    OutputMessage("**** Invalid Midi channel in Sysex file\r\n");
    return false;
  }
  OutputMessage(FormatBoundedMessage("SysEx MIDI Channel value (%d)\r\n", channel + 1));
  if (message.back() != kSysexEnd) {
    OutputMessage("Invalid Sysex File (incorrect last byte)\r\n");
    return false;
  }
  return true;
}

}  // namespace opalwing
