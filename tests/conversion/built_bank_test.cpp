/*
 * Checks that a bank built from hand-picked 4-operator voices matches what converting a whole bank
 * file writes. The fixture marks each of 32 input voices with its own output level and name, so a
 * voice can be recognised wherever it lands. Tests pick voices by index, pass their records to
 * BuildChosenBank, and compare the message with a converted file, with slots of a full cartridge,
 * or with table levels. They also cover slot order, repeats, filler and the limits on voice count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/built_bank.h"
#include "conversion/conversion_run.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_assertions.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

// Output level marks each input voice: voice v gets 4-op level v + 40, whose DX7
// level is known from the table (40 -> 47 ... 71 -> 73).
constexpr int kDx7LevelOfInput[32] = {47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
                                      58, 59, 60, 60, 60, 61, 61, 61, 62, 62, 63,
                                      63, 63, 64, 64, 66, 67, 68, 69, 70, 73};

class BuiltBankTest : public ::testing::Test {
 protected:
  BuiltBankTest() : bank_(testing::MakeBankMessage()) {
    for (int v = 0; v < 32; ++v) {
      // All four operators get the same level, so a later check can read whichever operator block
      // comes first in the output.
      for (int op = 0; op < 4; ++op) bank_[6 + 128 * v + op * 10 + 7] = static_cast<std::uint8_t>(v + 40);
      // Four trailing blanks pad even the shortest name past the 10 bytes copied: "VOICE 1" has 7
      // characters and becomes 11.
      const std::string name = "VOICE " + std::to_string(v + 1) + "    ";
      std::copy_n(name.begin(), 10, bank_.begin() + 6 + 128 * v + 57);
    }
  }
  // Input voices (from 0) in the order given, as their bank records.
  std::vector<FourOpBankRecord> Chosen(const std::vector<int>& voices) {
    std::vector<FourOpBankRecord> records;
    // Each record starts after the 6-byte header, so voice 4 begins at byte 518. Repeated indices
    // give repeated records.
    for (int v : voices) records.emplace_back(bank_.data() + 6 + 128 * v, kFourOpBankVoiceBytes);
    return records;
  }
  Bytes Converted(const std::string& name, bool cartridge) {
    testing::WriteFileBytes(folder_ / "Factory.syx", bank_);
    ConversionOptions options;
    options.dx7_cartridge = cartridge;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(ConvertFile(folder_ / "Factory.syx", "Factory.syx", options).Failed());
    return testing::ReadFileBytes(folder_ / name);
  }
  static std::vector<int> Run(int first, int count) {
    std::vector<int> voices;
    for (int v = first; v < first + count; ++v) voices.push_back(v);
    return voices;
  }
  Bytes bank_;
  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
};

TEST_F(BuiltBankTest, TheVoicesOfAConvertedBankGiveItsBytes) {
  const auto first = BuildChosenBank(Chosen(Run(0, 20)), BuiltBankKind::kDx9Bank);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(Bytes(first->message.begin(), first->message.end()), Converted("DX9_Factory_1.syx", false));
  // The second DX9 file holds input voices 12-31, so voices 12-19 appear in both files.
  const auto second = BuildChosenBank(Chosen(Run(12, 20)), BuiltBankKind::kDx9Bank);
  EXPECT_EQ(Bytes(second->message.begin(), second->message.end()), Converted("DX9_Factory_2.syx", false));
  const auto cartridge = BuildChosenBank(Chosen(Run(0, 32)), BuiltBankKind::kDx7Cartridge);
  ASSERT_TRUE(cartridge.has_value());
  EXPECT_EQ(Bytes(cartridge->message.begin(), cartridge->message.end()), Converted("DX7_Factory.syx", true));
}

TEST_F(BuiltBankTest, ChosenVoicesStandInTheOrderChosenAndTheRestIsFiller) {
  const auto built = BuildChosenBank(Chosen({30, 4, 4}), BuiltBankKind::kDx7Cartridge);
  ASSERT_TRUE(built.has_value());
  const Bytes out(built->message.begin(), built->message.end());
  EXPECT_TRUE(testing::IsWellFormedSysex(out));
  // Each slot holds the record the whole bank's cartridge gives that voice.
  const auto whole = BuildChosenBank(Chosen(Run(0, 32)), BuiltBankKind::kDx7Cartridge);
  ASSERT_TRUE(whole.has_value());
  const int inputs[] = {30, 4, 4};
  const char* names[] = {"VOICE 31  ", "VOICE 5   ", "VOICE 5   "};
  for (int slot = 0; slot < 3; ++slot) {
    const auto record = out.begin() + 6 + 128 * slot;
    // Input 30 sits at byte 3846 of the full cartridge but at byte 6 here, so equality shows that
    // a voice's slot does not alter its record.
    EXPECT_TRUE(std::equal(record, record + 128, whole->message.begin() + 6 + 128 * inputs[slot])) << "slot " << slot;
    EXPECT_EQ(std::string(record + 118, record + 128), names[slot]);
  }
  // The DX9 bank's translation keeps the order too: its output levels are the table's.
  const auto dx9 = BuildChosenBank(Chosen({30, 4}), BuiltBankKind::kDx9Bank);
  ASSERT_TRUE(dx9.has_value());
  // Byte 14 of a packed record is the output level of the first stored operator. Input 30 has
  // level 70, which maps to 70; input 4 has 44, which maps to 51.
  EXPECT_EQ(dx9->message[6 + 14], kDx7LevelOfInput[30]);
  EXPECT_EQ(dx9->message[6 + 128 + 14], kDx7LevelOfInput[4]);
  // Three voices end at byte 390; the filler runs up to the checksum at 4102.
  for (std::size_t i = 6 + 3 * 128; i < 4102; ++i) ASSERT_EQ(out[i], 0x2E) << "byte " << i;
  EXPECT_EQ(built->patch_list, "01 - VOICE 31  \r\n02 - VOICE 5   \r\n03 - VOICE 5   \r\n");
}

TEST_F(BuiltBankTest, NoVoicesOrMoreThanTheBankHoldsBuildNothing) {
  EXPECT_FALSE(BuildChosenBank(Chosen({}), BuiltBankKind::kDx9Bank).has_value());
  EXPECT_FALSE(BuildChosenBank(Chosen(Run(0, 21)), BuiltBankKind::kDx9Bank).has_value());
  EXPECT_TRUE(BuildChosenBank(Chosen(Run(0, 21)), BuiltBankKind::kDx7Cartridge).has_value());
  // 33 voices, one past the cartridge's 32; the DX9 bank's limit is 20.
  std::vector<int> too_many = Run(0, 32);
  too_many.push_back(0);
  EXPECT_FALSE(BuildChosenBank(Chosen(too_many), BuiltBankKind::kDx7Cartridge).has_value());
}

}  // namespace
}  // namespace opalwing
