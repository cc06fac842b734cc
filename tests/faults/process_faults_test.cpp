// Faults that only show between real processes: a second program in the same working
// folder, a standard output that cannot be written or is not there, and another process
// changing what stands at an output name while the program writes it. opalwing-cli is
// run as a user runs it; every run is bounded by `timeout`, so that a hang fails
// instead of stalling.
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "reporting/message_sink.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

constexpr char kBound[] = "timeout 60 ";

std::string InFolder(const TempFolder& folder, const std::string& arguments) {
  return "cd '" + folder.Path().string() + "' && exec " + kBound + "'" OPALWING_CLI_PATH "' " +
         arguments;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

struct CliRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the command line in folder with standard output sent to stdout_target (a file
// name in the folder unless absolute).
CliRun RunCli(const TempFolder& folder, const std::string& arguments,
              const std::string& stdout_target = "cli.out") {
  const int status =
      std::system((InFolder(folder, arguments) + " >" + stdout_target + " 2>cli.err").c_str());
  CliRun run{ExitCode(status), "", ReadFileText(folder / "cli.err")};
  if (stdout_target == "cli.out") run.out = ReadFileText(folder / "cli.out");
  std::filesystem::remove(folder / "cli.out");
  std::filesystem::remove(folder / "cli.err");
  return run;
}

// The messages a log holds between its opening and closing entries, zero bytes taken
// out, or a note of what is wrong with its frame.
std::string LoggedMessages(const std::string& log) {
  if (log.rfind("------- Log Opened  ", 0) != 0) return "<no opening entry>";
  const std::size_t after_opening = log.find('\0') + 1;
  const std::size_t closing = log.rfind("\r\n=========== Log Closed ");
  if (closing == std::string::npos || closing < after_opening) return "<no closing entry>";
  if (log.back() != '\0') return "<closing entry not terminated>";
  std::string messages = log.substr(after_opening, closing - after_opening);
  std::erase(messages, '\0');
  return messages;
}

// What the same command line shows when it runs alone in a folder of its own.
std::string OutputAlone(const std::string& input_name, const Bytes& dump) {
  TempFolder alone;
  WriteFileBytes(alone / input_name, dump);
  return RunCli(alone, input_name).out;
}

Bytes Dx7Bank() { return FrameMessage(0, 9, Bytes(kBankDataBytes, 0x11)); }

TEST(SecondInstanceTest, RunsWithoutALogAndLeavesTheFirstOnesLogAsItWouldBeAlone) {
  TempFolder folder;
  // Enough listings that the first program fills a pipe nobody reads yet and waits
  // there, its log open, while the second one runs.
  std::string first_inputs;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "Dx7Bank" + std::to_string(i) + ".syx";
    WriteFileBytes(folder / name, Dx7Bank());
    first_inputs += " " + name;
  }
  WriteFileBytes(folder / "Brass.syx", MakeSingleVoiceMessage("BRASS 1"));
  const std::string brass_alone = OutputAlone("Brass.syx", MakeSingleVoiceMessage("BRASS 1"));

  FILE* first = ::popen(InFolder(folder, first_inputs).c_str(), "r");
  ASSERT_NE(first, nullptr);
  std::string first_out(1, '\0');
  // Its first message is out, so its log is open.
  ASSERT_EQ(std::fread(first_out.data(), 1, 1, first), 1u);

  const CliRun second = RunCli(folder, "Brass.syx");

  char chunk[65536];
  for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, first)) > 0;) {
    first_out.append(chunk, count);
  }
  EXPECT_EQ(ExitCode(::pclose(first)), 0);
  EXPECT_GT(first_out.size(), 4u * 65536u) << "too little output to have held the first";

  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(second.out, brass_alone);
  EXPECT_EQ(ReadFileBytes(folder / "DX9_Brass.syx").size(), kDx7SingleMessageBytes);
  EXPECT_EQ(LoggedMessages(ReadFileText(folder / kLogFileName)), first_out);
}

TEST(BrokenStandardOutputTest, FailsWithOneLineOnStandardErrorAndConvertsAndLogsAsUsual) {
  TempFolder folder;
  const Bytes dump = MakeSingleVoiceMessage("BRASS 1");
  WriteFileBytes(folder / "Brass.syx", dump);
  const std::string alone = OutputAlone("Brass.syx", dump);

  const CliRun run = RunCli(folder, "Brass.syx", "/dev/full");

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err.rfind("opalwing-cli: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.back(), '\n');
  EXPECT_EQ(ReadFileBytes(folder / "DX9_Brass.syx").size(), kDx7SingleMessageBytes);
  EXPECT_TRUE(std::filesystem::exists(folder / "DX9_Brass.txt"));
  EXPECT_EQ(LoggedMessages(ReadFileText(folder / kLogFileName)), alone);
}

// The entries of a log between its opening and closing entries, each with its zero
// byte: the times of those two entries are the only part that differs between runs.
std::string LogBody(const std::string& log) {
  const std::size_t after_opening = log.find('\0') + 1;
  const std::size_t closing = log.rfind("\r\n=========== Log Closed ");
  if (after_opening == 0 || closing == std::string::npos || closing < after_opening) {
    return "<no frame>";
  }
  return log.substr(after_opening, closing - after_opening);
}

// A program started without some of its standard descriptors: no file it opens takes
// their number, so the log holds its entries and nothing else.
struct ClosedDescriptorCase {
  const char* name;
  const char* redirections;
  int exit_code;  // a standard output that is not there fails as a broken one does
};

const ClosedDescriptorCase kClosedDescriptorCases[] = {
    {"StandardInput", "<&- >/dev/null 2>/dev/null", 0},
    {"StandardOutput", ">&- 2>/dev/null", 1},
    {"StandardError", ">/dev/null 2>&-", 0},
    {"StandardOutputAndError", ">&- 2>&-", 1},
};

class ClosedDescriptorTest : public ::testing::TestWithParam<ClosedDescriptorCase> {};

TEST_P(ClosedDescriptorTest, TheLogHoldsItsEntriesAndNothingElse) {
  // A listing as well, so that more pane text is waiting than a stdio buffer holds.
  TempFolder alone;
  TempFolder folder;
  for (const TempFolder* where : {&alone, &folder}) {
    WriteFileBytes(*where / "Factory.syx", MakeBankMessage());
    WriteFileBytes(*where / "Dx7Bank.syx", Dx7Bank());
  }
  ASSERT_EQ(RunCli(alone, "Factory.syx Dx7Bank.syx").exit_code, 0);

  const int status = std::system(
      (InFolder(folder, "Factory.syx Dx7Bank.syx") + " " + GetParam().redirections).c_str());

  EXPECT_EQ(ExitCode(status), GetParam().exit_code);
  const std::string log = ReadFileText(folder / kLogFileName);
  EXPECT_EQ(LoggedMessages(log), LoggedMessages(ReadFileText(alone / kLogFileName)));
  EXPECT_EQ(LogBody(log), LogBody(ReadFileText(alone / kLogFileName)));
  EXPECT_EQ(ReadFileBytes(folder / "DX9_Factory_2.syx"), ReadFileBytes(alone / "DX9_Factory_2.syx"));
}

INSTANTIATE_TEST_SUITE_P(ClosedDescriptors, ClosedDescriptorTest,
                         ::testing::ValuesIn(kClosedDescriptorCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Another process turns the output names over and over into a regular file, a link to
// the input and a link to a file in another folder, while the program converts the
// input again and again: whatever it meets, neither the input nor the file outside
// ever changes.
TEST(OutputNameRaceTest, NeitherTheInputNorAFileOutsideEverChanges) {
  constexpr int kRuns = 300;
  constexpr auto kTimeBound = std::chrono::seconds(90);
  TempFolder folder;
  TempFolder outside;
  const Bytes dump = MakeSingleVoiceMessage("BRASS 1");
  const Bytes outside_bytes = {'k', 'e', 'e', 'p'};
  WriteFileBytes(folder / "v.syx", dump);
  WriteFileBytes(outside / "victim.syx", outside_bytes);

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const std::filesystem::path standing_in = folder / ".swap";
    const std::filesystem::path targets[] = {"", "v.syx", outside / "victim.syx"};
    for (unsigned turn = 0; !stop; ++turn) {
      const std::filesystem::path& target = targets[turn % 3];
      std::error_code ignored;
      std::filesystem::remove(standing_in, ignored);
      if (target.empty()) {
        WriteFileBytes(standing_in, Bytes{'x'});
      } else {
        std::filesystem::create_symlink(target, standing_in, ignored);
      }
      const char* name = (turn / 3) % 2 == 0 ? "DX9_v.syx" : "DX9_v.txt";
      std::filesystem::rename(standing_in, folder / name, ignored);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  int runs = 0;
  for (; runs < kRuns && std::chrono::steady_clock::now() - start < kTimeBound; ++runs) {
    // A run ends as the swap it meets lets it; only what is left afterwards counts.
    [[maybe_unused]] const int status =
        std::system((InFolder(folder, "v.syx") + " >/dev/null 2>&1").c_str());
  }
  stop = true;
  swapper.join();

  EXPECT_GE(runs, 50) << "too few runs to have met the swaps";
  EXPECT_EQ(ReadFileBytes(folder / "v.syx"), dump);
  EXPECT_EQ(SnapshotFolder(outside.Path()),
            (FolderSnapshot{{"victim.syx", std::string(outside_bytes.begin(), outside_bytes.end())}}));
}

// Another process swaps the input's folder for a link to a folder elsewhere and back,
// over and over, while the program converts the input through the folder's name: the
// outputs go into the folder the input was read from, or nowhere, never through the
// link into the other folder.
TEST(OutputFolderRaceTest, OutputsNeverGoThroughALinkSwappedInAtTheInputsFolder) {
  constexpr int kRuns = 400;
  constexpr auto kTimeBound = std::chrono::seconds(90);
  TempFolder work;
  TempFolder outside;
  const std::filesystem::path named = work / "in";
  const std::filesystem::path moved = work / "moved";
  std::filesystem::create_directory(named);
  const Bytes dump = MakeSingleVoiceMessage("BRASS 1");
  WriteFileBytes(named / "v.syx", dump);

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) {
      std::error_code ignored;
      std::filesystem::rename(named, moved, ignored);
      std::filesystem::create_directory_symlink(outside.Path(), named, ignored);
      std::this_thread::yield();
      std::filesystem::remove(named, ignored);
      std::filesystem::rename(moved, named, ignored);
      std::this_thread::yield();
    }
  });
  const auto start = std::chrono::steady_clock::now();
  int runs = 0;
  for (; runs < kRuns && std::chrono::steady_clock::now() - start < kTimeBound; ++runs) {
    [[maybe_unused]] const int status =
        std::system((InFolder(work, "in/v.syx") + " >/dev/null 2>&1").c_str());
  }
  stop = true;
  swapper.join();

  EXPECT_GE(runs, 50) << "too few runs to have met the swaps";
  // The other folder holds no input, so a run that opened the input through the link
  // fails; whatever is in it came through the link.
  EXPECT_EQ(SnapshotFolder(outside.Path()), FolderSnapshot{});
  EXPECT_EQ(ReadFileBytes(work / "in" / "v.syx"), dump);
}

}  // namespace
}  // namespace opalwing::testing
