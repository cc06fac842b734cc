// Faults that only show between real processes: a second program in the same working
// folder, and a standard output that cannot be written. opalwing-cli is run as a user
// runs it; every run is bounded by `timeout`, so that a hang fails instead of stalling.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "reporting/message_sink.h"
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

}  // namespace
}  // namespace opalwing::testing
