#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "conversion/built_bank.h"
#include "conversion/conversion_run.h"
#include "conversion/distinct_voices.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_assertions.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

// Bank voice v (from 0) starts at message offset 6 + 128 v; its name at voice offset 57.
constexpr std::size_t VoiceAt(int v) { return 6 + 128 * static_cast<std::size_t>(v); }

// Each voice told apart by its operators' output level (voice offset 7 of each
// 10-byte operator block): mark[v] for voice v, under the names "<prefix>NN".
Bytes BankOfMarks(const std::string& prefix, const std::vector<int>& marks) {
  Bytes bank = testing::MakeNamedBankMessage(prefix);
  for (int v = 0; v < 32; ++v) {
    for (int op = 0; op < 4; ++op) bank[VoiceAt(v) + op * 10 + 7] = static_cast<std::uint8_t>(marks[v]);
  }
  return bank;
}

std::vector<int> MarksFrom(int first) {
  std::vector<int> marks(32);
  for (int v = 0; v < 32; ++v) marks[v] = first + v;
  return marks;
}

class DistinctCartridgeTest : public ::testing::Test {
 protected:
  // Converts each bank, in order, as one batch of files Name.syx in one folder.
  std::vector<ConversionResult> ConvertBatch(const std::vector<std::pair<std::string, Bytes>>& banks,
                                             DistinctVoices* held) {
    ConversionOptions options;
    options.dx7_cartridge = true;
    options.describe_changes = true;
    options.distinct_cartridge_voices = held;
    std::vector<ConversionResult> results;
    for (const auto& [name, bank] : banks) {
      const auto path = folder_ / (name + ".syx");
      testing::WriteFileBytes(path, bank);
      results.push_back(ConvertFile(path, path, options));
    }
    return results;
  }
  Bytes Read(const std::string& name) { return testing::ReadFileBytes(folder_ / name); }

  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
};

std::vector<std::size_t> CartridgeVoiceNumbers(const ConversionResult& result) {
  std::vector<std::size_t> numbers;
  for (const VoiceChangeList& list : result.voice_changes) {
    if (list.cartridge) numbers.push_back(list.number);
  }
  return numbers;
}

std::string PatchText(const std::string& base, const std::vector<std::string>& lines) {
  std::string text = "-------------\r\n  Sysex File : DX7_" + base + ".syx\r\n  Patch File : DX7_" + base +
                     ".txt\r\n-------------\r\n\r\n     Patches\r\n=================\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Alpha: 32 voices, its 6th the same as its 3rd under another name. Beta: its voices
// 1-4 new, 5-32 those of Alpha's 5-32 under other names. Gamma: Alpha's voices 1-32
// again, all under other names.
TEST_F(DistinctCartridgeTest, EachCartridgeLeavesOutTheVoicesAnEarlierOneHolds) {
  Bytes alpha = BankOfMarks("Alpha", MarksFrom(40));
  std::copy_n(alpha.begin() + VoiceAt(2), 57, alpha.begin() + VoiceAt(5));
  std::copy_n(alpha.begin() + VoiceAt(2) + 67, 61, alpha.begin() + VoiceAt(5) + 67);
  std::vector<int> beta_marks = MarksFrom(40);
  for (int v = 0; v < 4; ++v) beta_marks[v] = 90 + v;
  beta_marks[5] = 42;  // Alpha's voice 6 went out as its voice 3: held all the same
  const Bytes beta = BankOfMarks("Beta", beta_marks);
  const Bytes gamma = BankOfMarks("Gamma", MarksFrom(40));
  // Gamma's voice 6 (mark 45) is Alpha's 6th as it first was, which Alpha itself left out.
  Bytes gamma_held = gamma;
  for (int op = 0; op < 4; ++op) gamma_held[VoiceAt(5) + op * 10 + 7] = 42;

  DistinctVoices held;
  const std::vector<ConversionResult> results =
      ConvertBatch({{"Alpha", alpha}, {"Beta", beta}, {"Gamma", gamma_held}}, &held);
  for (const ConversionResult& result : results) EXPECT_FALSE(result.Failed());

  struct Expected {
    const char* base;
    const Bytes* bank;
    std::vector<std::size_t> kept;  // input voice numbers, from 1
  };
  std::vector<std::size_t> alpha_kept;
  for (std::size_t n = 1; n <= 32; ++n) {
    if (n != 6) alpha_kept.push_back(n);
  }
  for (const Expected& e : {Expected{"Alpha", &alpha, alpha_kept}, Expected{"Beta", &beta, {1, 2, 3, 4}}}) {
    SCOPED_TRACE(e.base);
    const Bytes cartridge = Read(std::string("DX7_") + e.base + ".syx");
    ASSERT_EQ(cartridge.size(), 4104u);
    EXPECT_TRUE(testing::IsWellFormedSysex(cartridge));
    std::vector<FourOpBankRecord> voices;
    std::vector<std::string> lines;
    for (std::size_t slot = 0; slot < e.kept.size(); ++slot) {
      voices.emplace_back(e.bank->data() + VoiceAt(static_cast<int>(e.kept[slot] - 1)), 128);
      char line[64];
      // The builder's names are blank-filled to the field's 10 bytes.
      std::snprintf(line, sizeof line, "%02zu - %-10s", slot + 1, (e.base + std::to_string(e.kept[slot] / 10) +
                                                                    std::to_string(e.kept[slot] % 10)).c_str());
      lines.push_back(line);
    }
    const std::optional<BuiltBank> built = BuildChosenBank(voices, BuiltBankKind::kDx7Cartridge);
    ASSERT_TRUE(built);
    EXPECT_EQ(cartridge, Bytes(built->message.begin(), built->message.end())) << "the builder's bytes";
    EXPECT_EQ(Bytes(cartridge.begin() + VoiceAt(static_cast<int>(e.kept.size())), cartridge.end() - 2),
              Bytes(128 * (32 - e.kept.size()), 0x2E))
        << "the free places";
    EXPECT_EQ(testing::ReadFileText(folder_ / (std::string("DX7_") + e.base + ".txt")), PatchText(e.base, lines));
  }
  EXPECT_EQ(CartridgeVoiceNumbers(results[0]), alpha_kept) << "change lists under input numbers";
  EXPECT_EQ(CartridgeVoiceNumbers(results[1]), (std::vector<std::size_t>{1, 2, 3, 4}));

  // Gamma holds nothing new: no cartridge, said in one line, the DX9 banks as ever.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DX7_Gamma.syx"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DX7_Gamma.txt"));
  EXPECT_EQ(Read("DX9_Gamma_1.syx").size(), 4104u);
  EXPECT_EQ(Read("DX9_Gamma_2.syx").size(), 4104u);
  EXPECT_TRUE(CartridgeVoiceNumbers(results[2]).empty());
  EXPECT_EQ(results[2].written_files.size(), 4u);
  const std::string said = pane_->Text();
  const std::string gamma_tail =
      "Converting Voice (20) : Gamma32   \r\n"
      "Writing Files :\r\n\tDX9_Gamma_2.syx\r\n\tDX9_Gamma_2.txt\r\n\r\n"
      "======================================================\r\n"
      "\r\nEvery voice of this bank is in a DX7 cartridge already: no cartridge written\r\n";
  EXPECT_NE(said.find(gamma_tail), std::string::npos) << said;

  // Beta's cartridge says its four voices, numbered by their slots as its patch text is.
  const std::string beta_block =
      "\r\nConverting Voice (1) : Beta01    \r\nConverting Voice (2) : Beta02    \r\n"
      "Converting Voice (3) : Beta03    \r\nConverting Voice (4) : Beta04    \r\n"
      "Writing Files :\r\n\tDX7_Beta.syx\r\n\tDX7_Beta.txt\r\n";
  EXPECT_NE(said.find(beta_block), std::string::npos) << said;
}

// Without the set every cartridge holds its 32 voices, duplicates and all; with it, a
// bank of one voice under 32 names becomes a cartridge of that voice alone.
TEST_F(DistinctCartridgeTest, WithoutTheSetEveryVoiceStaysIn) {
  const Bytes same = testing::MakeBankMessage();  // 32 voices the same apart from their names
  ConvertBatch({{"Same", same}}, nullptr);
  const Bytes first = Read("DX7_Same.syx");
  const std::string first_text = testing::ReadFileText(folder_ / "DX7_Same.txt");
  EXPECT_NE(pane_->Text().find("Converting Voice (32) : Voice 32  \r\nWriting Files :\r\n\tDX7_Same.syx"),
            std::string::npos);
  ASSERT_EQ(first.size(), 4104u);
  for (int v = 1; v < 32; ++v) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(std::equal(first.begin() + VoiceAt(0), first.begin() + VoiceAt(0) + 118, first.begin() + VoiceAt(v)))
        << "the same voice in every place";
  }
  EXPECT_EQ(std::count(first_text.begin(), first_text.end(), '\n'), 4 + 3 + 32);

  DistinctVoices held;
  ConvertBatch({{"Same", same}}, &held);
  const Bytes distinct = Read("DX7_Same.syx");
  EXPECT_TRUE(std::equal(distinct.begin(), distinct.begin() + VoiceAt(1), first.begin())) << "voice 1 kept";
  EXPECT_EQ(Bytes(distinct.begin() + VoiceAt(1), distinct.end() - 2), Bytes(128 * 31, 0x2E));
}

}  // namespace
}  // namespace opalwing
