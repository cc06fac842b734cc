#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/translation/sound_translation.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_assertions.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

class BankConversionTest : public ::testing::Test {
 protected:
  ConversionResult Convert(const Bytes& bank) {
    const auto path = folder_ / "Factory.syx";
    testing::WriteFileBytes(path, bank);
    return ConvertFile(path);
  }
  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
};

// Output level marks each input voice: voice v gets 4-op level v + 40, whose DX7
// level is known from the table (40 -> 47 ... 71 -> 73).
constexpr int kDx7LevelOfInput[32] = {47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
                                      58, 59, 60, 60, 60, 61, 61, 61, 62, 62, 63,
                                      63, 63, 64, 64, 66, 67, 68, 69, 70, 73};

Bytes MarkedBank() {
  Bytes bank = testing::MakeBankMessage();
  for (int v = 0; v < 32; ++v) {
    for (int op = 0; op < 4; ++op) bank[6 + 128 * v + op * 10 + 7] = static_cast<std::uint8_t>(v + 40);
  }
  return bank;
}

std::string ExpectedPatchText(int bank_number) {
  char head[200];
  std::snprintf(head, sizeof head,
                "-------------\r\n  Sysex File : DX9_Factory_%d.syx\r\n"
                "  Patch File : DX9_Factory_%d.txt\r\n-------------\r\n",
                bank_number, bank_number);
  std::string text = std::string(head) + "\r\n     Patches\r\n=================\r\n";
  for (int slot = 0; slot < 20; ++slot) {
    char line[32];
    std::snprintf(line, sizeof line, "%02d - Voice %02d  \r\n", slot + 1,
                  12 * (bank_number - 1) + slot + 1);
    text += line;
  }
  return text;
}

TEST_F(BankConversionTest, TwoBanksOfTwentyVoicesWithFillerChecksumAndPatchLists) {
  ASSERT_FALSE(Convert(MarkedBank()).Failed());
  EXPECT_EQ(folder_.FileNames(),
            (std::vector<std::string>{"DX9_Factory_1.syx", "DX9_Factory_1.txt",
                                      "DX9_Factory_2.syx", "DX9_Factory_2.txt", "Factory.syx"}));
  for (int n = 1; n <= 2; ++n) {
    const Bytes out =
        testing::ReadFileBytes(folder_ / ("DX9_Factory_" + std::to_string(n) + ".syx"));
    ASSERT_EQ(out.size(), 4104u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00}));
    EXPECT_TRUE(testing::IsWellFormedSysex(out));
    for (std::size_t i = 2566; i < 4102; ++i) ASSERT_EQ(out[i], 0x2E) << "bank " << n << " byte " << i;
    for (int slot = 0; slot < 20; ++slot) {
      const int input_voice = 12 * (n - 1) + slot;
      EXPECT_EQ(out[6 + 128 * slot + 14], kDx7LevelOfInput[input_voice])
          << "bank " << n << " slot " << slot;
      char name[24];
      std::snprintf(name, sizeof name, "DX9.%2d    ", slot + 1);
      EXPECT_EQ(std::string(out.begin() + 6 + 128 * slot + 118, out.begin() + 6 + 128 * slot + 128),
                name);
    }
    EXPECT_EQ(testing::ReadFileText(folder_ / ("DX9_Factory_" + std::to_string(n) + ".txt")),
              ExpectedPatchText(n));
  }
}

// Asked for a DX7 cartridge, a bank also becomes one 32-voice DX7 bank: its voices in
// order, each translated by sound, under its own name (a 0xA5 byte kept to 7 bits),
// and a patch text of all 32; the DX9 files stay as they are.
TEST_F(BankConversionTest, ACartridgeHoldsEveryVoiceInOrderUnderItsOwnName) {
  struct CartridgeCase {
    const char* what;
    Bytes bank;
  };
  Bytes odd_name = MarkedBank();
  const std::uint8_t name[10] = {'E', 'P', 0xA5, 'n', 'o', 0, 'X', 'X', 'X', 'X'};
  std::copy(std::begin(name), std::end(name), odd_name.begin() + 6 + 128 * 30 + 57);
  for (const CartridgeCase& c : {CartridgeCase{"marked bank", MarkedBank()}, CartridgeCase{"a name with 0xA5 and a zero", odd_name},
                                 CartridgeCase{"on channel 16", testing::MakeBankMessage(15)}}) {
    SCOPED_TRACE(c.what);
    for (const std::string& name_of : folder_.FileNames()) std::filesystem::remove(folder_ / name_of);
    const auto path = folder_ / "Factory.syx";
    testing::WriteFileBytes(path, c.bank);
    ASSERT_FALSE(ConvertFile(path).Failed());
    const Bytes dx9[2] = {testing::ReadFileBytes(folder_ / "DX9_Factory_1.syx"),
                          testing::ReadFileBytes(folder_ / "DX9_Factory_2.syx")};
    ConversionOptions options;
    options.dx7_cartridge = true;
    ASSERT_FALSE(ConvertFile(path, path, options).Failed());
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "DX9_Factory_1.syx"), dx9[0]) << "the DX9 banks unchanged";
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "DX9_Factory_2.syx"), dx9[1]);
    const Bytes cartridge = testing::ReadFileBytes(folder_ / "DX7_Factory.syx");
    ASSERT_EQ(cartridge.size(), 4104u);
    EXPECT_EQ(Bytes(cartridge.begin(), cartridge.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00}));
    EXPECT_TRUE(testing::IsWellFormedSysex(cartridge));
    std::string expected_text =
        "-------------\r\n  Sysex File : DX7_Factory.syx\r\n  Patch File : DX7_Factory.txt\r\n-------------\r\n"
        "\r\n     Patches\r\n=================\r\n";
    for (int v = 0; v < 32; ++v) {
      SCOPED_TRACE(v);
      const auto record = [](const Bytes& bank, int at) { return Bytes(bank.begin() + 6 + 128 * at, bank.begin() + 6 + 128 * at + 118); };
      std::array<std::uint8_t, 128> by_sound;
      TranslateBankVoiceBySound(std::span<const std::uint8_t, 128>(c.bank.data() + 6 + 128 * v, 128), by_sound);
      EXPECT_EQ(record(cartridge, v), Bytes(by_sound.begin(), by_sound.begin() + 118)) << "the voice translated by sound";
      Bytes expected_name(c.bank.begin() + 6 + 128 * v + 57, c.bank.begin() + 6 + 128 * v + 67);
      for (std::uint8_t& byte : expected_name) byte &= 0x7F;
      EXPECT_EQ(Bytes(cartridge.begin() + 6 + 128 * v + 118, cartridge.begin() + 6 + 128 * v + 128), expected_name);
      char line[16];
      std::snprintf(line, sizeof line, "%02d - ", v + 1);
      const auto input_name = c.bank.begin() + 6 + 128 * v + 57;
      expected_text += line + std::string(input_name, std::find(input_name, input_name + 10, 0)) + "\r\n";
    }
    EXPECT_EQ(testing::ReadFileText(folder_ / "DX7_Factory.txt"), expected_text);
  }
}

// Asked for the closest DX9 voices, the DX9 banks hold the same slots, names and
// filler, each voice translated by sound within what a DX9 holds; the messages stay.
TEST_F(BankConversionTest, TheClosestDx9BanksHoldEachVoiceTranslatedBySound) {
  const auto path = folder_ / "Factory.syx";
  const Bytes bank = MarkedBank();
  testing::WriteFileBytes(path, bank);
  ASSERT_FALSE(ConvertFile(path).Failed());
  const std::string said = pane_->Text();
  const Bytes described = testing::ReadFileBytes(folder_ / "DX9_Factory_1.syx");
  ConversionOptions options;
  options.closest_dx9 = true;
  ASSERT_FALSE(ConvertFile(path, path, options).Failed());
  EXPECT_EQ(pane_->Text().substr(said.size()), said) << "the same messages";
  for (const int n : {1, 2}) {
    const Bytes closest = testing::ReadFileBytes(folder_ / ("DX9_Factory_" + std::to_string(n) + ".syx"));
    ASSERT_EQ(closest.size(), 4104u);
    EXPECT_TRUE(testing::IsWellFormedSysex(closest));
    for (int slot = 0; slot < 20; ++slot) {
      SCOPED_TRACE(slot);
      const int v = 12 * (n - 1) + slot;
      std::array<std::uint8_t, 128> expected;
      TranslateBankVoiceForDx9(std::span<const std::uint8_t, 128>(bank.data() + 6 + 128 * v, 128),
                               static_cast<unsigned>(slot + 1), expected);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), closest.begin() + 6 + 128 * slot));
    }
    EXPECT_EQ(Bytes(closest.begin() + 6 + 128 * 20, closest.end() - 2), Bytes(128 * 12, 0x2E)) << "the filler";
    if (n == 1) {
      EXPECT_NE(closest, described);
    }
  }
}

// For a DX7-format instrument a single voice is translated by sound too.
TEST_F(BankConversionTest, ASingleVoiceIsTranslatedBySoundUnderItsOwnNameWhenACartridgeIsAskedFor) {
  const auto path = folder_ / "Brass.syx";
  testing::WriteFileBytes(path, testing::MakeSingleVoiceMessage("MY BRASS"));
  ASSERT_FALSE(ConvertFile(path).Failed());
  const Bytes dx9_named = testing::ReadFileBytes(folder_ / "DX9_Brass.syx");
  ConversionOptions options;
  options.dx7_cartridge = true;
  ASSERT_FALSE(ConvertFile(path, path, options).Failed());
  const Bytes own_named = testing::ReadFileBytes(folder_ / "DX9_Brass.syx");
  EXPECT_EQ(std::string(own_named.begin() + 6 + 145, own_named.begin() + 6 + 155), "MY BRASS  ");
  EXPECT_TRUE(testing::IsWellFormedSysex(own_named));
  const Bytes message = testing::MakeSingleVoiceMessage("MY BRASS");
  std::array<std::uint8_t, 155> by_sound;
  TranslateSingleVoiceBySound(std::span<const std::uint8_t, 93>(message.data() + 6, 93), std::nullopt, by_sound);
  EXPECT_TRUE(std::equal(own_named.begin() + 6, own_named.begin() + 6 + 145, by_sound.begin()));
  EXPECT_FALSE(std::equal(own_named.begin() + 6, own_named.begin() + 6 + 145, dx9_named.begin() + 6));
  EXPECT_EQ(folder_.FileNames(), (std::vector<std::string>{"Brass.syx", "DX9_Brass.syx", "DX9_Brass.txt"}));
}

TEST_F(BankConversionTest, ReportsEachBankAfterABlankLine) {
  Convert(MarkedBank());
  std::string expected_tail;
  for (int n = 1; n <= 2; ++n) {
    expected_tail += "\r\n";
    for (int slot = 0; slot < 20; ++slot) {
      char line[64];
      std::snprintf(line, sizeof line, "Converting Voice (%d) : Voice %02d  \r\n", slot + 1,
                    12 * (n - 1) + slot + 1);
      expected_tail += line;
    }
    expected_tail += "Writing Files :\r\n\tDX9_Factory_" + std::to_string(n) + ".syx\r\n\tDX9_Factory_" +
                     std::to_string(n) + ".txt\r\n\r\n"
                     "======================================================\r\n";
  }
  const std::string head = "SysEx MIDI Channel value (1)\r\nBulk voice data dump\r\n";
  const std::size_t at = pane_->Text().find(head);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(pane_->Text().substr(at + head.size()), expected_tail);
}

TEST_F(BankConversionTest, ReportsEachVoiceByItsSlotAndOriginalName) {
  Bytes bank = testing::MakeBankMessage();
  const std::uint8_t name[10] = {'E', 'P', 0xA5, 'n', 'o', 0, 'X', 'X', 'X', 'X'};
  std::copy(std::begin(name), std::end(name), bank.begin() + 6 + 128 * 9 + 57);
  Convert(bank);
  // 0xA5 shows as U+00A5; the zero byte ends the name.
  EXPECT_NE(pane_->Text().find("Voice 09  \r\nConverting Voice (10) : EP\xC2\xA5no\r\n"
                               "Converting Voice (11) : Voice 11  \r\n"),
            std::string::npos)
      << pane_->Text();
}

}  // namespace
}  // namespace opalwing
