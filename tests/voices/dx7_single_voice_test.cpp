// One voice of a DX7 bank as a single-voice record: every field of the bank record
// lands where the single record has it, and values a bank in the wild holds beyond
// their range are limited so that the message is valid DX7 data.
#include <gtest/gtest.h>

#include <array>

#include "tests/support/dx7_voice_builders.h"
#include "voices/dx7_writing.h"

namespace opalwing::voices {
namespace {

TEST(Dx7SingleVoice, ABankVoiceUnpacksToTheSingleRecordItWasPackedFrom) {
  for (std::uint8_t transpose : {std::uint8_t{0}, std::uint8_t{24}, std::uint8_t{48}}) {
    const testing::Dx7SingleRecord single = testing::MakeDx7SingleRecord("UNPACK ME", transpose);
    const testing::Dx7BankRecord bank = testing::PackDx7BankRecord(single);
    std::array<std::uint8_t, kDx7SingleDataBytes> unpacked{};
    UnpackDx7BankVoice(bank, unpacked);
    EXPECT_EQ(unpacked, single) << int{transpose};
  }
}

TEST(Dx7SingleVoice, WildBankBytesBecomeValidData) {
  std::array<std::uint8_t, kDx7BankVoiceBytes> wild{};
  wild.fill(0x7F);
  std::array<std::uint8_t, kDx7SingleDataBytes> single{};
  UnpackDx7BankVoice(wild, single);
  using S = Dx7SingleLayout;
  const auto op = OperatorBlock<S, const std::uint8_t>(std::span<const std::uint8_t, kDx7SingleDataBytes>(single), 0);
  struct Expected {
    const char* field;
    std::uint8_t value;
    std::uint8_t highest;
  };
  for (const Expected& e : {
           Expected{"EG rate 1", S::kEgRates[0].Read(op), 99}, Expected{"output level", S::kOutputLevel.Read(op), 99},
           Expected{"coarse", S::kCoarse.Read(op), 31}, Expected{"detune", S::kDetune.Read(op), 14},
           Expected{"left curve", S::kLeftCurve.Read(op), 3}, Expected{"rate scaling", S::kRateScaling.Read(op), 7},
           Expected{"algorithm", S::kAlgorithm.Read(single), 31}, Expected{"feedback", S::kFeedback.Read(single), 7},
           Expected{"LFO wave", S::kLfoWave.Read(single), 5}, Expected{"transpose", S::kTranspose.Read(single), 48},
           Expected{"LFO speed", S::kLfoSpeed.Read(single), 99},
       }) {
    EXPECT_EQ(e.value, e.highest) << e.field;
  }
  for (std::uint8_t byte : single) EXPECT_LE(byte, 0x7F);
}

}  // namespace
}  // namespace opalwing::voices
