// A process killed part-way through writing an output leaves the outputs it finished
// and, for the rest, the earlier run's files as they were: no file cut short. Through
// the unnamed temporary no other name appears in the folder, not even while the write
// is under way; through the named one, only its temporary, which a later run removes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/temporary_name.h"
#include "tests/faults/fault_support.h"
#include "tests/support/named_temporaries.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

namespace opalwing::testing {
namespace {

constexpr char kEarlierOutput[] = "an earlier run's output";
constexpr std::size_t kBytesBeforeHold = 100;
constexpr int kHoldWaitMilliseconds = 20000;

// The bank's outputs in the order they are written.
const std::vector<std::string> kBankOutputs = {"DX9_Factory_1.syx", "DX9_Factory_1.txt",
                                               "DX9_Factory_2.syx", "DX9_Factory_2.txt"};

struct HeldWriteCase {
  const char* name;
  std::size_t held_output;  // index into kBankOutputs
};

void PrintTo(const HeldWriteCase& c, std::ostream* out) { *out << c.name; }

const HeldWriteCase kHeldWriteCases[] = {
    {"FirstBankSysex", 0},
    {"FirstBankPatch", 1},
    {"SecondBankPatch", 3},
};

// A child that converts input with its write to held_name held; its process id, once
// the hold is reached, or -1.
pid_t StartHeldConversion(const std::filesystem::path& input, const std::string& held_name) {
  int held_signal[2];
  if (::pipe(held_signal) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(held_signal[0]);
    ArmWriteHold(held_name, kBytesBeforeHold, held_signal[1]);
    RecordConversions({input});
    ::_exit(0);  // the hold was never reached
  }
  ::close(held_signal[1]);
  pollfd wait_for_hold{held_signal[0], POLLIN, 0};
  char held = 0;
  const bool reached = ::poll(&wait_for_hold, 1, kHoldWaitMilliseconds) == 1 &&
                       ::read(held_signal[0], &held, 1) == 1;
  ::close(held_signal[0]);
  if (child > 0 && !reached) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

// The names in after that are not in before.
std::vector<std::string> NewNames(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after) {
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

bool IsTemporaryOf(pid_t process, const std::string& name) {
  const std::string head = platform::kTemporaryPrefix + std::to_string(process) + "-";
  const std::string tail = platform::kTemporarySuffix;
  return name.size() > head.size() + tail.size() && name.rfind(head, 0) == 0 &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

class HeldWriteTest
    : public ::testing::TestWithParam<std::tuple<HeldWriteCase, TemporaryKind>> {};

TEST_P(HeldWriteTest, AKillLeavesFinishedOutputsAndTheEarlierOnesWhole) {
  const auto& [held_write, temporary_kind] = GetParam();
  const ScopedTemporaryKind temporaries(temporary_kind);
  const std::string& held_name = kBankOutputs[held_write.held_output];
  TempFolder folder;
  const auto input = folder / "Factory.syx";
  WriteFileBytes(input, MakeBankMessage());
  RecordConversions({input});
  const FolderSnapshot converted = SnapshotFolder(folder.Path());

  // The earlier run's outputs, different from what this run writes.
  const Bytes earlier(std::begin(kEarlierOutput), std::end(kEarlierOutput) - 1);
  for (const std::string& name : kBankOutputs) WriteFileBytes(folder / name, earlier);
  FolderSnapshot expected = SnapshotFolder(folder.Path());
  for (std::size_t i = 0; i < held_write.held_output; ++i) {
    expected[kBankOutputs[i]] = converted.at(kBankOutputs[i]);
  }
  const std::vector<std::string> names_before = folder.FileNames();

  const pid_t child = StartHeldConversion(input, held_name);
  ASSERT_GT(child, 0) << "the write to " << held_name << " was never held";
  const std::vector<std::string> names_while_held = folder.FileNames();
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);

  EXPECT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> appeared = NewNames(names_before, names_while_held);
  if (temporary_kind == TemporaryKind::kNamed) {
    // The temporary stays with the bytes that reached it.
    ASSERT_EQ(appeared.size(), 1u) << "not one temporary while the write was held";
    EXPECT_TRUE(IsTemporaryOf(child, appeared[0])) << appeared[0];
    expected[appeared[0]] = converted.at(held_name).substr(0, kBytesBeforeHold);
  } else {
    EXPECT_EQ(appeared, std::vector<std::string>()) << "a name appeared while the write was held";
  }
  EXPECT_EQ(SnapshotFolder(folder.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(HeldWrites, HeldWriteTest,
                         ::testing::Combine(::testing::ValuesIn(kHeldWriteCases),
                                            ::testing::ValuesIn(kTemporaryKinds)),
                         NameWithTemporaryKind());

// Named temporaries that killed runs left behind are removed by the next run in the
// folder: those of processes that no longer exist and that have not changed for a
// minute. A live process's temporary, a fresh one and a file of another form stay.
TEST(StaleTemporariesTest, ALaterRunRemovesTheOnesOfGoneProcesses) {
  TempFolder folder;
  WriteFileBytes(folder / "Factory.syx", MakeBankMessage());
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string gone_old = ".opalwing-" + std::to_string(gone) + "-1.tmp";
  const std::string gone_fresh = ".opalwing-" + std::to_string(gone) + "-2.tmp";
  const std::string live = ".opalwing-" + std::to_string(::getppid()) + "-3.tmp";
  const std::string other_form = ".opalwing-notes.tmp";
  for (const std::string& name : {gone_old, gone_fresh, live, other_form}) WriteFileBytes(folder / name, Bytes{});
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string& name : {gone_old, live, other_form}) std::filesystem::last_write_time(folder / name, an_hour_ago);

  RecordConversions({folder / "Factory.syx"});

  EXPECT_FALSE(std::filesystem::exists(folder / gone_old));
  for (const std::string& name : {gone_fresh, live, other_form}) {
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "DX9_Factory_1.syx"));
}

}  // namespace
}  // namespace opalwing::testing
