// Real dumps from other people's libraries: every file must convert or be turned
// away cleanly, and every file written must be a sound SysEx message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "conversion/conversion_run.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_assertions.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

struct CorpusEntry {
  std::string path;
  std::string kind;
  std::string notes;   // the messages the file holds, as the manifest tells them
};

std::vector<CorpusEntry> ReadManifest() {
  std::ifstream manifest(testing::CorpusFile("MANIFEST.tsv"));
  std::vector<CorpusEntry> entries;
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    if (cells.size() > 6) entries.push_back({cells[0], cells[6], cells.size() > 9 ? cells[9] : ""});
  }
  return entries;
}

class CorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::CorpusAvailable()) GTEST_SKIP() << "no corpus beside the project";
  }
  // Copies a corpus file into the temporary folder and converts it there.
  ConversionResult Convert(const std::string& relative, const std::string& name) {
    testing::WriteFileBytes(folder_ / name, testing::ReadFileBytes(testing::CorpusFile(relative)));
    return ConvertFile(folder_ / name);
  }
  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
};

TEST_F(CorpusTest, EveryDumpConvertsOrIsTurnedAwayAndEveryOutputIsSoundSysex) {
  const auto entries = ReadManifest();
  ASSERT_FALSE(entries.empty());
  for (const CorpusEntry& entry : entries) {
    SCOPED_TRACE(entry.path);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "In.syx", testing::ReadFileBytes(testing::CorpusFile(entry.path)));
    const ConversionResult result = ConvertFile(folder / "In.syx");
    if (entry.kind == "4op-bank" || entry.kind == "tx81z-combined" || entry.kind == "dx7-bank" ||
        entry.kind == "dx7-single") {
      EXPECT_FALSE(result.Failed());
    }
    for (const std::string& name : folder.FileNames()) {
      if (name == "In.syx" || name.ends_with(".txt")) continue;
      const Bytes out = testing::ReadFileBytes(folder / name);
      EXPECT_TRUE(out.size() == 163 || out.size() == 4104) << name;
      EXPECT_TRUE(testing::IsWellFormedSysex(out)) << name;
    }
    // A bank gives two banks and their patch lists, a combined dump one voice and its
    // patch file; a DX7/DX9 dump is only listed and anything else turned away, so
    // the input stands alone.
    const std::size_t expected_files = entry.kind == "4op-bank"         ? 5
                                       : entry.kind == "tx81z-combined" ? 3
                                                                        : 1;
    EXPECT_EQ(folder.FileNames().size(), expected_files);
  }
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// With every dump asked for, each 4-operator dump of the corpus is converted once,
// wherever it stands in its file (the TX81Z voice after two other format 126 messages
// among them), and what is written is sound sysex under the dump's position.
TEST_F(CorpusTest, EveryDumpFindsEachFourOperatorDumpOnce) {
  const auto entries = ReadManifest();
  std::size_t four_op_dumps = 0;
  for (const CorpusEntry& entry : entries) {
    SCOPED_TRACE(entry.path);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "In.syx", testing::ReadFileBytes(testing::CorpusFile(entry.path)));
    const ConversionResult result = ConvertFile(folder / "In.syx", "In.syx", ConversionOptions{.every_dump = true});
    const std::size_t banks = entry.kind == "4op-bank" ? 1 : 0;
    const std::size_t singles = Occurrences(entry.notes, "4op-single(101)");
    four_op_dumps += banks + singles;
    EXPECT_EQ(result.dumps_converted.size(), banks + singles);
    std::size_t files = 1;
    for (const std::string& name : folder.FileNames()) {
      if (name == "In.syx") continue;
      ++files;
      EXPECT_TRUE(name.starts_with("DX9_In_d")) << name;
      if (name.ends_with(".txt")) continue;
      const Bytes out = testing::ReadFileBytes(folder / name);
      EXPECT_TRUE(out.size() == 163 || out.size() == 4104) << name;
      EXPECT_TRUE(testing::IsWellFormedSysex(out)) << name;
    }
    EXPECT_EQ(files, 1 + 4 * banks + 2 * singles);
    if (entry.kind == "dx7-bank" || entry.kind == "dx7-single") {
      EXPECT_GE(result.dumps_found, 1u);
    }
  }
  // Three banks, the combined dump and the voice after two other messages.
  EXPECT_EQ(four_op_dumps, 5u);
}

TEST_F(CorpusTest, Dx21PresetBankNamesAndSharedVoicesLineUp) {
  const std::string source = "Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_DX21_Presets_1.syx";
  ASSERT_FALSE(Convert(source, "Presets.syx").Failed());
  const Bytes input = testing::ReadFileBytes(testing::CorpusFile(source));
  const Bytes bank1 = testing::ReadFileBytes(folder_ / "DX9_Presets_1.syx");
  const Bytes bank2 = testing::ReadFileBytes(folder_ / "DX9_Presets_2.syx");
  // Input voices 13-20 are in both banks: slot 12+i of bank 1 is slot i of bank 2,
  // byte for byte except the number in the name.
  for (int i = 0; i < 8; ++i) {
    const auto a = bank1.begin() + 6 + 128 * (12 + i);
    const auto b = bank2.begin() + 6 + 128 * i;
    EXPECT_TRUE(std::equal(a, a + 118, b)) << "shared voice " << 13 + i;
  }
  // The patch list names the input voices in slot order.
  const std::string patch = testing::ReadFileText(folder_ / "DX9_Presets_2.txt");
  for (int slot = 0; slot < 20; ++slot) {
    const auto name_at = input.begin() + 6 + 128 * (12 + slot) + 57;
    std::string name(name_at, name_at + 10);
    name = name.substr(0, name.find('\0'));
    char line[40];
    std::snprintf(line, sizeof line, "%02d - %s\r\n", slot + 1, name.c_str());
    EXPECT_NE(patch.find(line), std::string::npos) << line;
  }
}

TEST_F(CorpusTest, FilterBassCombinedDumpKeepsTheFineFrequenciesOfItsBlock) {
  const std::string source = "Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_TX81Z_FilterBass.syx";
  ASSERT_FALSE(Convert(source, "FilterBass.syx").Failed());
  const Bytes input = testing::ReadFileBytes(testing::CorpusFile(source));
  const Bytes out = testing::ReadFileBytes(folder_ / "DX9_FilterBass.syx");
  ASSERT_EQ(out.size(), 163u);
  // Converting the inner message alone (no block) gives fine 0 where the block's fine
  // frequencies are 0 too, and the same everything outside the operators.
  testing::TempFolder alone;
  testing::WriteFileBytes(alone / "Inner.syx", Bytes(input.begin() + 41, input.end()));
  ConvertFile(alone / "Inner.syx");
  const Bytes inner_out = testing::ReadFileBytes(alone / "DX9_Inner.syx");
  ASSERT_EQ(inner_out.size(), 163u);
  EXPECT_TRUE(std::equal(out.begin() + 6 + 84, out.begin() + 161, inner_out.begin() + 6 + 84));
  bool any_fine_in_block = false;
  for (int s = 0; s < 4; ++s) any_fine_in_block |= (input[16 + 5 * s + 2] & 0x0F) != 0;
  EXPECT_EQ(any_fine_in_block, !std::equal(out.begin() + 6, out.begin() + 90, inner_out.begin() + 6));
}

struct CorpusRun {
  ConversionResult result;
  std::string said;
  std::map<std::string, Bytes> files;
};

// A run in a folder of its own, the input always named In.syx.
CorpusRun ConvertInFolder(const std::string& relative, bool describe_changes) {
  testing::TempFolder folder;
  testing::ScopedMemoryPane pane;
  testing::WriteFileBytes(folder / "In.syx", testing::ReadFileBytes(testing::CorpusFile(relative)));
  ConversionOptions options;
  options.describe_changes = describe_changes;
  CorpusRun run{ConvertFile(folder / "In.syx", "In.syx", options), pane->Text(), {}};
  for (const std::string& name : folder.FileNames()) run.files[name] = testing::ReadFileBytes(folder / name);
  return run;
}

// Every 4-operator voice gets its list, numbered in input order; asking for the lists
// changes neither a file nor a message.
TEST_F(CorpusTest, EveryFourOpVoiceIsDescribedAndTheRunIsTheSameWithTheLists) {
  const auto entries = ReadManifest();
  ASSERT_FALSE(entries.empty());
  for (const CorpusEntry& entry : entries) {
    SCOPED_TRACE(entry.path);
    const CorpusRun plain = ConvertInFolder(entry.path, false);
    const CorpusRun described = ConvertInFolder(entry.path, true);
    EXPECT_EQ(described.files, plain.files);
    EXPECT_EQ(described.said, plain.said);
    EXPECT_EQ(described.result.ending, plain.result.ending);
    const VoiceChangeLists& lists = described.result.voice_changes;
    const std::size_t voices = entry.kind == "4op-bank" ? 32 : entry.kind == "tx81z-combined" ? 1 : 0;
    if (entry.kind != "other") {
      EXPECT_EQ(lists.size(), voices);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
      EXPECT_EQ(lists[i].number, i + 1);
      for (const VoiceChange& change : lists[i].Changes()) {
        EXPECT_TRUE(change.op >= 0 && change.op <= 4 && !change.text.empty()) << FormatVoiceChange(change);
      }
    }
  }
}

TEST_F(CorpusTest, ChangeListsSayWhatRealVoicesLose) {
  const CorpusRun presets = ConvertInFolder("Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_DX21_Presets_1.syx", true);
  ASSERT_EQ(presets.result.voice_changes.size(), 32u);
  const VoiceChangeList& cello = presets.result.voice_changes[25];
  EXPECT_EQ(cello.name, "Silk Cello");
  ASSERT_FALSE(cello.Changes().empty());
  EXPECT_EQ(cello.Changes().front(), (VoiceChange{0, "pitch envelope rates 99 80 99, levels 48 50 50 became flat"}));

  // Its additional block gives W3 to the operators of storage index 0 and 2: OP4 and OP3.
  const CorpusRun bass = ConvertInFolder("Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_TX81Z_FilterBass.syx", true);
  ASSERT_EQ(bass.result.voice_changes.size(), 1u);
  const VoiceChanges& changes = bass.result.voice_changes.front().Changes();
  std::vector<VoiceChange> waveforms;
  std::copy_if(changes.begin(), changes.end(), std::back_inserter(waveforms),
               [](const VoiceChange& change) { return change.text.starts_with("waveform"); });
  EXPECT_EQ(waveforms, (std::vector<VoiceChange>{{3, "waveform W3 became a sine"}, {4, "waveform W3 became a sine"}}));
}

}  // namespace
}  // namespace opalwing
