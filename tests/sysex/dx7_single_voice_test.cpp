// A DX7 single-voice message's frame is whole.
#include <gtest/gtest.h>

#include <array>

#include "sysex/dx7_single_voice.h"
#include "tests/support/dx7_voice_builders.h"

namespace opalwing {
namespace {

// Places a voice record behind the space for the header, has FrameDx7SingleMessage complete the
// message in place, and checks what was added around the data. The record goes in first because
// the checksum depends on it.
TEST(Dx7SingleVoice, TheFrameIsTheSingleVoiceHeaderTheChecksumAndF7) {
  std::array<std::uint8_t, kDx7SingleMessageBytes> message{};
  const testing::Dx7SingleRecord single = testing::MakeDx7SingleRecord("FRAMED");
  std::copy(single.begin(), single.end(), message.begin() + kSysexHeaderBytes);
  FrameDx7SingleMessage(message);
  EXPECT_TRUE(std::equal(kDx7SingleHeader.begin(), kDx7SingleHeader.end(), message.begin()));
  unsigned sum = 0;
  // Runs through the checksum byte but leaves out the closing F7.
  for (std::size_t i = kSysexHeaderBytes; i < kDx7SingleMessageBytes - 1; ++i) sum += message[i];
  EXPECT_EQ(sum % 128, 0u) << "data and checksum add up to a multiple of 128";
  EXPECT_EQ(message.back(), kSysexEnd);
}

}  // namespace
}  // namespace opalwing
