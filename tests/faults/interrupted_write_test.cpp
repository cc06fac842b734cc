// A process killed part-way through writing an output leaves the outputs it finished
// and, for the rest, the earlier run's files as they were: no file cut short. Through
// the unnamed temporary no other name appears in the folder, not even while the write
// is under way; through the named one, only its temporary, which a later run removes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// This machine's part of our temporaries' names: its host name through FNV-1a (32 bits,
// offset basis 2166136261, prime 16777619), as eight hex digits.
std::string ThisMachine() {
  char host[256] = {};
  EXPECT_EQ(::gethostname(host, sizeof host - 1), 0);
  std::uint32_t hash = 2166136261u;
  for (const char* c = host; *c != '\0'; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
  return tag;
}

bool IsTemporaryOf(pid_t process, const std::string& name) {
  const std::string head = ".opalwing-" + ThisMachine() + "-" + std::to_string(process) + "-";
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

// A process that has ended and been waited for: its number is free.
pid_t GoneProcess() {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  if (gone > 0) ::waitpid(gone, nullptr, 0);
  return gone;
}

// Named temporaries that killed runs left behind are removed by the next run in the
// folder: one of this machine at once when its process is gone or its number now
// belongs to a process started after it was written; one whose maker cannot be seen
// from here (another machine, the Windows program, the earlier form without a
// machine) once it has stood unchanged for a minute. A live process's and a fresh
// unseen one stay, as does a file of another form.
struct StaleCase {
  const char* name;
  std::string (*file_name)(pid_t gone, pid_t young, const std::string& machine);
  bool an_hour_old;
  bool removed;
};

std::string Named(const std::string& machine, pid_t process, int serial) {
  return ".opalwing-" + machine + "-" + std::to_string(process) + "-" + std::to_string(serial) + ".tmp";
}

const StaleCase kStaleCases[] = {
    {"GoneProcessFresh", [](pid_t gone, pid_t, const std::string& m) { return Named(m, gone, 1); }, false, true},
    {"GoneProcessOld", [](pid_t gone, pid_t, const std::string& m) { return Named(m, gone, 2); }, true, true},
    {"NumberNowOfALaterProcess", [](pid_t, pid_t young, const std::string& m) { return Named(m, young, 3); }, true, true},
    {"LiveProcessWriting", [](pid_t, pid_t young, const std::string& m) { return Named(m, young, 4); }, false, false},
    {"AnotherMachineFresh", [](pid_t gone, pid_t, const std::string&) { return Named("0badf00d", gone, 5); }, false, false},
    {"AnotherMachineOld", [](pid_t gone, pid_t, const std::string&) { return Named("0badf00d", gone, 6); }, true, true},
    {"WindowsProgramFresh", [](pid_t gone, pid_t, const std::string&) { return Named("win", gone, 7); }, false, false},
    {"EarlierFormFresh",
     [](pid_t gone, pid_t, const std::string&) { return ".opalwing-" + std::to_string(gone) + "-8.tmp"; }, false, false},
    {"EarlierFormOld",
     [](pid_t gone, pid_t, const std::string&) { return ".opalwing-" + std::to_string(gone) + "-9.tmp"; }, true, true},
    {"AnotherForm", [](pid_t, pid_t, const std::string&) { return std::string(".opalwing-notes.tmp"); }, true, false},
};

TEST(StaleTemporariesTest, ALaterRunRemovesTheOnesLeftBehindAtOnce) {
  TempFolder folder;
  WriteFileBytes(folder / "Factory.syx", MakeBankMessage());
  const pid_t gone = GoneProcess();
  ASSERT_GT(gone, 0);
  // A process started now: a temporary of its number written an hour ago is not its.
  const pid_t young = ::fork();
  if (young == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(young, 0);
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string machine = ThisMachine();
  for (const StaleCase& c : kStaleCases) {
    const std::filesystem::path path = folder / c.file_name(gone, young, machine);
    WriteFileBytes(path, Bytes{});
    if (c.an_hour_old) std::filesystem::last_write_time(path, an_hour_ago);
  }

  RecordConversions({folder / "Factory.syx"});
  ::kill(young, SIGKILL);
  ::waitpid(young, nullptr, 0);

  for (const StaleCase& c : kStaleCases) {
    EXPECT_EQ(std::filesystem::exists(folder / c.file_name(gone, young, machine)), !c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "DX9_Factory_1.syx"));
}

}  // namespace
}  // namespace opalwing::testing
