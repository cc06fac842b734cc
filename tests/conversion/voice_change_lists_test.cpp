// The run's change lists: given only when asked, one per voice translated, in input
// order, under the name the run reports; and the run writes and says the same with
// them as without them.
#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/dx7_voice_builders.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

// The made bank with two voices marked: voice 13 has waveform W2 on OP1 (storage index
// 3), voice 32 a reverb rate of 2.
Bytes MarkedBank() {
  const Bytes plain = testing::MakeBankMessage();
  Bytes data(plain.begin() + 6, plain.end() - 2);
  data[128 * 12 + 74 + 2 * 3] = 1 << 4;
  data[128 * 31 + 81] = 2;
  return testing::FrameMessage(0, 4, data);
}

// A single voice whose name holds a byte shown as U+00A5.
Bytes YenVoice() {
  auto record = testing::MakeFourOpSingleRecord("YEN");
  record[77 + 3] = 0xA5;
  return testing::FrameMessage(0, 3, record);
}

Bytes CombinedDumpWithWaveform() {
  std::array<std::uint8_t, 23> block{};
  block[5 * 1 + 3] = 2;  // OP2 (storage index 1): W3
  return testing::MakeCombinedDump(block, "FILTER");
}

struct ListedVoice {
  std::size_t number;
  std::string name;
  VoiceChange marked;  // an entry this voice's list has and no other's
};

struct ListCase {
  const char* what;
  Bytes dump;
  std::size_t voices;               // lists given
  std::vector<ListedVoice> marked;  // some of them
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

const ListCase kListCases[] = {
    {"single voice", YenVoice(), 1, {{1, "YEN\xC2\xA5      ", {1, "velocity sensitivity 3 became 0"}}}},
    {"combined dump", CombinedDumpWithWaveform(), 1, {{1, "FILTER    ", {2, "waveform W3 became a sine"}}}},
    {"bank", MarkedBank(), 32,
     {{13, "Voice 13  ", {1, "waveform W2 became a sine"}}, {32, "Voice 32  ", {0, "reverb rate 2 was dropped"}}}},
    {"DX7 bank, listed", testing::MakeDx7BankMessage(), 0, {}},
    {"not a dump", Bytes{'h', 'i'}, 0, {}},
};

class VoiceChangeListsTest : public ::testing::TestWithParam<ListCase> {
 protected:
  struct Run {
    ConversionResult result;
    std::string said;
    std::map<std::string, Bytes> files;
  };
  Run Convert(const Bytes& dump, bool describe_changes) {
    testing::ScopedMemoryPane pane;
    testing::WriteFileBytes(folder_ / "In.syx", dump);
    ConversionOptions options;
    options.describe_changes = describe_changes;
    Run run{ConvertFile(folder_ / "In.syx", "In.syx", options), pane->Text(), {}};
    for (const std::string& name : folder_.FileNames()) {
      run.files[name] = testing::ReadFileBytes(folder_ / name);
      std::filesystem::remove(folder_ / name);
    }
    return run;
  }
  testing::TempFolder folder_;
};

bool HasEntry(const VoiceChanges& changes, const VoiceChange& entry) {
  return std::find(changes.begin(), changes.end(), entry) != changes.end();
}

TEST_P(VoiceChangeListsTest, AreGivenOnlyWhenAskedAndChangeNothingTheRunDoes) {
  const ListCase& c = GetParam();
  const Run plain = Convert(c.dump, false);
  const Run described = Convert(c.dump, true);
  EXPECT_TRUE(plain.result.voice_changes.empty());
  EXPECT_EQ(described.said, plain.said);
  EXPECT_EQ(described.files, plain.files);
  EXPECT_EQ(described.result.ending, plain.result.ending);
  EXPECT_EQ(described.result.written_files, plain.result.written_files);

  const VoiceChangeLists& lists = described.result.voice_changes;
  ASSERT_EQ(lists.size(), c.voices);
  for (std::size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(lists[i].number, i + 1);
  for (const ListedVoice& voice : c.marked) {
    SCOPED_TRACE(voice.number);
    const VoiceChangeList& list = lists[voice.number - 1];
    EXPECT_EQ(list.name, voice.name);
    EXPECT_NE(plain.said.find(voice.name + "\r\n"), std::string::npos) << "the name as reported";
    for (const VoiceChangeList& other : lists) {
      EXPECT_EQ(HasEntry(other.Changes(), voice.marked), other.number == voice.number) << other.number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dumps, VoiceChangeListsTest, ::testing::ValuesIn(kListCases), testing::NameFromWhat());

#ifndef _WIN32  // Windows final paths carry a prefix, so the bounds fall elsewhere there
// In a folder where "DX9_In_1.syx" would pass the path bound and "DX7_In.syx" does
// not, neither DX9 bank is translated, so no voice is listed; a cartridge translates
// all 32, each listed once.
TEST(VoiceChangeLists, NameOnlyTheVoicesTheRunTranslated) {
  testing::TempFolder base;
  testing::ScopedMemoryPane pane;
  const auto folder = testing::MakeDeepFolder(base.Path(), 1024 - 13);
  testing::WriteFileBytes(folder / "In.syx", testing::MakeBankMessage());
  ConversionOptions options;
  options.describe_changes = true;
  const ConversionResult alone = ConvertFile(folder / "In.syx", "In.syx", options);
  EXPECT_EQ(alone.ending, ConversionEnding::kOutputNotNamed);
  EXPECT_TRUE(alone.voice_changes.empty());

  options.dx7_cartridge = true;
  const ConversionResult with_cartridge = ConvertFile(folder / "In.syx", "In.syx", options);
  EXPECT_TRUE(std::filesystem::exists(folder / "DX7_In.syx")) << pane->Text();
  // Each voice's DX9 list, then each voice's cartridge list.
  ASSERT_EQ(with_cartridge.voice_changes.size(), 64u);
  for (std::size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(with_cartridge.voice_changes[i].number, i % 32 + 1);
    EXPECT_EQ(with_cartridge.voice_changes[i].cartridge, i >= 32);
  }
}
#endif

}  // namespace
}  // namespace opalwing
