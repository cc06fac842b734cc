// Output files that cannot be made or written whole: the writer's own message follows
// the written-files report of its output, and every other file is made as usual.
#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "platform/write_faults.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

enum class Fault { kFolderInTheWay, kWriteFailsPartWay };

constexpr std::size_t kBytesBeforeFailure = 100;

struct OutputFaultCase {
  const char* name;
  const char* input_name;
  Bytes (*make_input)();
  const char* faulty_output;
  Fault fault;
  const char* message_head;   // then the faulty output's full path and CR LF
};

Bytes SingleVoice() { return MakeSingleVoiceMessage("BRASS 1"); }
Bytes Bank() { return MakeBankMessage(3); }

const OutputFaultCase kOutputFaultCases[] = {
    {"SingleSysexBlockedByFolder", "Brass.syx", SingleVoice, "DX9_Brass.syx",
     Fault::kFolderInTheWay, "Unable to create output file "},
    {"SinglePatchBlockedByFolder", "Brass.syx", SingleVoice, "DX9_Brass.txt",
     Fault::kFolderInTheWay, "**** Unable to create output file "},
    {"SingleSysexWriteFails", "Brass.syx", SingleVoice, "DX9_Brass.syx",
     Fault::kWriteFailsPartWay, "Failed to write to output file "},
    {"SinglePatchWriteFails", "Brass.syx", SingleVoice, "DX9_Brass.txt",
     Fault::kWriteFailsPartWay, "**** Failed to write to output file "},
    {"FirstBankSysexBlockedByFolder", "Factory.syx", Bank, "DX9_Factory_1.syx",
     Fault::kFolderInTheWay, "Unable to create output file "},
    {"FirstBankSysexWriteFails", "Factory.syx", Bank, "DX9_Factory_1.syx",
     Fault::kWriteFailsPartWay, "Failed to write to output file "},
    {"FirstBankPatchWriteFails", "Factory.syx", Bank, "DX9_Factory_1.txt",
     Fault::kWriteFailsPartWay, "**** Failed to write to output file "},
    {"SecondBankPatchBlockedByFolder", "Factory.syx", Bank, "DX9_Factory_2.txt",
     Fault::kFolderInTheWay, "**** Unable to create output file "},
};

std::string Stem(const std::string& file_name) {
  return file_name.substr(0, file_name.rfind('.'));
}

// The reference pane with message put right after the written-files report of the
// output named stem.
std::string WithMessageAfterReport(std::string pane, const std::string& stem,
                                   const std::string& message) {
  const std::string report_end =
      "\t" + stem + ".txt\r\n\r\n======================================================\r\n";
  const std::size_t at = pane.find(report_end);
  EXPECT_NE(at, std::string::npos) << "no written-files report for " << stem;
  if (at != std::string::npos) pane.insert(at + report_end.size(), message);
  return pane;
}

class OutputFaultTest : public ::testing::TestWithParam<OutputFaultCase> {};

TEST_P(OutputFaultTest, ReportsTheFaultyFileAndMakesEveryOtherFile) {
  const OutputFaultCase& fault = GetParam();
  TempFolder folder;
  const auto input = folder / fault.input_name;
  const auto faulty = folder / fault.faulty_output;
  WriteFileBytes(input, fault.make_input());

  // What a clean run shows and makes, as the reference.
  const RecordedRun clean = RecordConversions({input});
  FolderSnapshot expected = SnapshotFolder(folder.Path());
  ASSERT_EQ(expected.count(fault.faulty_output), 1u) << "the clean run did not make it";
  for (const auto& [name, content] : expected) {
    if (name != fault.input_name) std::filesystem::remove(folder / name);
  }

  RecordedRun faulted;
  if (fault.fault == Fault::kFolderInTheWay) {
    std::filesystem::create_directory(faulty);
    faulted = RecordConversions({input});
    expected[fault.faulty_output] = "<folder>";
  } else {
    platform::ScopedWriteFault write_fault(fault.faulty_output, kBytesBeforeFailure);
    faulted = RecordConversions({input});
    expected[fault.faulty_output].resize(kBytesBeforeFailure);
  }

  const std::string message = fault.message_head + FinalPathText(faulty) + "\r\n";
  EXPECT_EQ(faulted.pane_text,
            WithMessageAfterReport(clean.pane_text, Stem(fault.faulty_output), message));
  EXPECT_EQ(SnapshotFolder(folder.Path()), expected);
  EXPECT_EQ(faulted.result.status, kRunOpened);
  EXPECT_TRUE(faulted.result.failed);
}

INSTANTIATE_TEST_SUITE_P(OutputFaults, OutputFaultTest, ::testing::ValuesIn(kOutputFaultCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace opalwing::testing
