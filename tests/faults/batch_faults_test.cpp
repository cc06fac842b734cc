// A fault in the first file of a batch ends that file only: the files after it are
// converted exactly as they would be alone.
#include <sys/stat.h>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/support/write_faults.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

struct FirstFile {
  std::filesystem::path input;
  std::string expected_message;
  std::unique_ptr<ScopedWriteFault> write_fault;
};

struct BatchFaultCase {
  const char* name;
  std::function<FirstFile(const TempFolder&)> prepare;
};

std::string OpenFailure(const std::filesystem::path& path) {
  return "\n***ERROR - Unable to open file '" + platform::PathToUtf8(path) + "'\r\n";
}

const BatchFaultCase kBatchFaultCases[] = {
    {"FirstVanished",
     [](const TempFolder& folder) {
       return FirstFile{folder / "First.syx", OpenFailure(folder / "First.syx"), nullptr};
     }},
    {"FirstIsAFolder",
     [](const TempFolder& folder) {
       std::filesystem::create_directory(folder / "First.syx");
       return FirstFile{folder / "First.syx", OpenFailure(folder / "First.syx"), nullptr};
     }},
    {"FirstIsAFifo",
     [](const TempFolder& folder) {
       EXPECT_EQ(::mkfifo((folder / "First.syx").c_str(), 0600), 0);
       return FirstFile{folder / "First.syx", OpenFailure(folder / "First.syx"), nullptr};
     }},
    {"FirstIsADevice",
     [](const TempFolder&) { return FirstFile{"/dev/zero", OpenFailure("/dev/zero"), nullptr}; }},
    {"FirstOutputBlockedByFolder",
     [](const TempFolder& folder) {
       WriteFileBytes(folder / "First.syx", MakeSingleVoiceMessage("FIRST"));
       std::filesystem::create_directory(folder / "DX9_First.syx");
       return FirstFile{folder / "First.syx",
                        "Unable to create output file " +
                            platform::PathToUtf8(folder / "DX9_First.syx") + "\r\n",
                        nullptr};
     }},
    {"FirstOutputWriteFails",
     [](const TempFolder& folder) {
       WriteFileBytes(folder / "First.syx", MakeBankMessage());
       return FirstFile{folder / "First.syx",
                        "**** Failed to write to output file " +
                            platform::PathToUtf8(folder / "DX9_First_2.txt") + "\r\n",
                        std::make_unique<ScopedWriteFault>("DX9_First_2.txt", 7)};
     }},
};

class BatchFaultTest : public ::testing::TestWithParam<BatchFaultCase> {};

TEST_P(BatchFaultTest, FilesAfterTheFaultyOneConvertAsTheyWouldAlone) {
  TempFolder folder;
  const std::vector<std::filesystem::path> following{folder / "Next.syx", folder / "Last.syx"};
  WriteFileBytes(following[0], MakeBankMessage(15));
  std::array<std::uint8_t, kAdditionalBlockBytes> additional{};
  additional.fill(0x05);
  WriteFileBytes(following[1], MakeCombinedDump(additional, "LAST", 9));

  const RecordedRun alone = RecordConversions(following);
  const FolderSnapshot made_alone = SnapshotFolder(folder.Path());
  ASSERT_EQ(made_alone.size(), 8u) << "the two files alone did not make their six outputs";
  for (const auto& [name, content] : made_alone) {
    if (name != "Next.syx" && name != "Last.syx") std::filesystem::remove(folder / name);
  }

  FirstFile first = GetParam().prepare(folder);
  std::vector<std::filesystem::path> batch{first.input};
  batch.insert(batch.end(), following.begin(), following.end());
  const RecordedRun run = RecordConversions(batch);
  first.write_fault.reset();

  ASSERT_GE(run.pane_text.size(), alone.pane_text.size());
  const std::size_t split = run.pane_text.size() - alone.pane_text.size();
  const std::string first_part = run.pane_text.substr(0, split);
  EXPECT_EQ(run.pane_text.substr(split), alone.pane_text);
  EXPECT_EQ(first_part.rfind(RunOpening(first.input), 0), 0u) << first_part;
  EXPECT_NE(first_part.find(first.expected_message), std::string::npos) << first_part;
  EXPECT_FALSE(run.result.Failed());

  const FolderSnapshot made = SnapshotFolder(folder.Path());
  for (const auto& [name, content] : made_alone) {
    const auto found = made.find(name);
    ASSERT_NE(found, made.end()) << name << " was not made";
    EXPECT_EQ(found->second, content) << name << " differs from the file made alone";
  }
}

INSTANTIATE_TEST_SUITE_P(BatchFaults, BatchFaultTest, ::testing::ValuesIn(kBatchFaultCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace opalwing::testing
