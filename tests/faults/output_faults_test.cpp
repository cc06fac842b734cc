// Output files that cannot be made or written whole: the writer's own message follows
// the written-files report of its output, every other file is made as usual, the
// input stays as it was and no output is ever left cut short. (What replaces a link at
// an output name is told in output_names_test.cpp.)
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <tuple>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/text_encoding.h"
#include "tests/support/named_temporaries.h"
#include "tests/support/write_faults.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

enum class Fault {
  kFolderInTheWay,
  kWriteFailsPartWay,
  kWriteFailsOverPrevious,  // a complete output of an earlier run is there
  kHardLinkToInput,
  kReadOnly,  // a complete earlier output that its permissions keep from being written
  kFifoInTheWay,
};

constexpr char kPreviousOutput[] = "an earlier run's complete output";

constexpr std::size_t kBytesBeforeFailure = 100;

struct OutputFaultCase {
  const char* name;
  const char* input_name;
  Bytes (*make_input)();
  const char* faulty_output;
  Fault fault;
  const char* message_head;   // then the faulty output's full path and CR LF
};

void PrintTo(const OutputFaultCase& c, std::ostream* out) { *out << c.name; }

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
    {"FirstBankSysexWriteFailsOverPrevious", "Factory.syx", Bank, "DX9_Factory_1.syx",
     Fault::kWriteFailsOverPrevious, "Failed to write to output file "},
    {"SinglePatchWriteFailsOverPrevious", "Brass.syx", SingleVoice, "DX9_Brass.txt",
     Fault::kWriteFailsOverPrevious, "**** Failed to write to output file "},
    {"SingleSysexIsAHardLinkToTheInput", "Brass.syx", SingleVoice, "DX9_Brass.syx",
     Fault::kHardLinkToInput, "Unable to create output file "},
    {"SingleSysexIsReadOnly", "Brass.syx", SingleVoice, "DX9_Brass.syx", Fault::kReadOnly,
     "Unable to create output file "},
    {"SecondBankPatchIsReadOnly", "Factory.syx", Bank, "DX9_Factory_2.txt", Fault::kReadOnly,
     "**** Unable to create output file "},
#ifndef _WIN32
    {"SinglePatchIsAFifo", "Brass.syx", SingleVoice, "DX9_Brass.txt", Fault::kFifoInTheWay,
     "**** Unable to create output file "},
    {"FirstBankSysexIsAFifo", "Factory.syx", Bank, "DX9_Factory_1.syx", Fault::kFifoInTheWay,
     "Unable to create output file "},
#endif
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

class OutputFaultTest
    : public ::testing::TestWithParam<std::tuple<OutputFaultCase, TemporaryKind>> {};

TEST_P(OutputFaultTest, ReportsTheFaultyFileAndMakesEveryOtherFile) {
  const auto& [fault, temporary_kind] = GetParam();
  const ScopedTemporaryKind temporaries(temporary_kind);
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

  std::optional<ScopedWriteFault> write_fault;
  switch (fault.fault) {
    case Fault::kFolderInTheWay:
      std::filesystem::create_directory(faulty);
      expected[fault.faulty_output] = "<folder>";
      break;
    case Fault::kWriteFailsPartWay:
      write_fault.emplace(fault.faulty_output, kBytesBeforeFailure);
      // Never a file cut short: without a previous one, nothing is left at all.
      expected.erase(fault.faulty_output);
      break;
    case Fault::kWriteFailsOverPrevious:
      WriteFileBytes(faulty, Bytes(std::begin(kPreviousOutput), std::end(kPreviousOutput) - 1));
      write_fault.emplace(fault.faulty_output, kBytesBeforeFailure);
      expected[fault.faulty_output] = kPreviousOutput;
      break;
    case Fault::kHardLinkToInput:
      std::filesystem::create_hard_link(input, faulty);
      expected[fault.faulty_output] = expected[fault.input_name];
      break;
    case Fault::kReadOnly:
      WriteFileBytes(faulty, Bytes(std::begin(kPreviousOutput), std::end(kPreviousOutput) - 1));
      std::filesystem::permissions(faulty, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
      expected[fault.faulty_output] = kPreviousOutput;
      break;
    case Fault::kFifoInTheWay:
#ifndef _WIN32
      ASSERT_EQ(::mkfifo(faulty.c_str(), 0600), 0);
#endif
      expected[fault.faulty_output] = "<other>";
      break;
  }

  // A run that blocks on the FIFO is released by opening its other end, so that the
  // test reports the fault instead of hanging.
  auto run = std::async(std::launch::async, [&] { return RecordConversions({input}); });
  if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
#ifndef _WIN32
    const int release = ::open(faulty.c_str(), O_RDONLY | O_NONBLOCK);
    run.wait();
    if (release >= 0) ::close(release);
#endif
    FAIL() << "the run blocked on " << faulty;
  }
  const RecordedRun faulted = run.get();
  write_fault.reset();

  // The full path as the user knows it: on Windows without the final path's \\?\.
  const std::string message = fault.message_head + faulty.string() + "\r\n";
  EXPECT_EQ(faulted.pane_text,
            WithMessageAfterReport(clean.pane_text, Stem(fault.faulty_output), message));
  EXPECT_EQ(SnapshotFolder(folder.Path()), expected);
  EXPECT_TRUE(faulted.result.Failed());
  if (fault.fault == Fault::kReadOnly) {
    // Windows does not remove a read-only file with its folder.
    std::filesystem::permissions(faulty, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
}

INSTANTIATE_TEST_SUITE_P(OutputFaults, OutputFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kOutputFaultCases),
                                            ::testing::ValuesIn(kTemporaryKinds)),
                         NameWithTemporaryKind());

}  // namespace
}  // namespace opalwing::testing
