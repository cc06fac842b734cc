// A log that cannot be made or written: the pane and the output files are unharmed,
// and a failing log write puts its notice in front of the message it lost. A log name
// that shares its file with another name never harms that file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/state_folder.h"
#endif

#include "tests/support/write_faults.h"
#include "reporting/message_sink.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

constexpr char kLogNotice[] = "** Unable to write to log file";

class LogFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(folder_ / "Factory.syx", MakeBankMessage());
    // A clean run without a log, as the reference for the pane and the files.
    clean_ = RecordConversions({folder_ / "Factory.syx"});
    clean_files_ = SnapshotFolder(folder_.Path());
    for (const auto& [name, content] : clean_files_) {
      if (name != "Factory.syx") std::filesystem::remove(folder_ / name);
    }
  }
  void TearDown() override { CloseLog(); }

  TempFolder folder_;
  TempFolder working_;
  TempFolder outside_;
  ScopedWorkingDirectory in_working_{working_.Path()};
  RecordedRun clean_;
  FolderSnapshot clean_files_;
};

// Whatever stands at the log's name that is not a regular file the program may take:
// the log stays closed, at once, and the run shows and makes what it would with a log.
// A link is never followed: what it points to, in another folder, is neither created
// nor emptied.
struct LogInTheWayCase {
  const char* name;
  void (*place)(const std::filesystem::path& log_path, const std::filesystem::path& outside);
};

const LogInTheWayCase kLogInTheWayCases[] = {
    {"Folder", [](const std::filesystem::path& log,
                  const std::filesystem::path&) { std::filesystem::create_directory(log); }},
#ifndef _WIN32
    {"FifoWithoutReader",
     [](const std::filesystem::path& log, const std::filesystem::path&) {
       ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
     }},
    {"LinkToACharacterDevice",
     [](const std::filesystem::path& log, const std::filesystem::path&) {
       std::filesystem::create_symlink("/dev/null", log);
     }},
    {"LinkToAFileOutside",
     [](const std::filesystem::path& log, const std::filesystem::path& outside) {
       WriteFileBytes(outside / "notes.txt", Bytes{'m', 'i', 'n', 'e'});
       std::filesystem::create_symlink(outside / "notes.txt", log);
     }},
    {"DanglingLink",
     [](const std::filesystem::path& log, const std::filesystem::path& outside) {
       std::filesystem::create_symlink(outside / "made.txt", log);
     }},
#endif
};

class LogInTheWayTest : public LogFaultTest,
                        public ::testing::WithParamInterface<LogInTheWayCase> {};

TEST_P(LogInTheWayTest, LeavesTheLogClosedAndTheRunUnchanged) {
  GetParam().place(working_ / kLogFileName, outside_.Path());
  const FolderSnapshot working_before = SnapshotFolder(working_.Path());
  const FolderSnapshot outside_before = SnapshotFolder(outside_.Path());

  auto open = std::async(std::launch::async, [] { OpenLog(); });
  if (open.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
#ifndef _WIN32
    const int release = ::open((working_ / kLogFileName).c_str(), O_RDONLY | O_NONBLOCK);
    open.wait();
    if (release >= 0) ::close(release);
#endif
    FAIL() << "opening the log blocked";
  }
  EXPECT_FALSE(IsLogOpen());
  const RecordedRun run = RecordConversions({folder_ / "Factory.syx"});
  CloseLog();

  EXPECT_EQ(run.pane_text, clean_.pane_text);
  EXPECT_EQ(SnapshotFolder(folder_.Path()), clean_files_);
  EXPECT_EQ(SnapshotFolder(working_.Path()), working_before);
  EXPECT_EQ(SnapshotFolder(outside_.Path()), outside_before);
}

INSTANTIATE_TEST_SUITE_P(LogInTheWay, LogInTheWayTest, ::testing::ValuesIn(kLogInTheWayCases),
                         [](const auto& test) { return std::string(test.param.name); });

#ifndef _WIN32
// A log name that shares its file with another name: the input linked to it, a file
// of another folder, a backup made with cp -al. Starting the log never writes into
// that file: the log name gets a new file of its own and the other name keeps its
// bytes.
struct SharedLogCase {
  const char* name;
  // Makes the other name and the link; returns the other name.
  std::filesystem::path (*place)(const std::filesystem::path& log, const std::filesystem::path& folder,
                                 const std::filesystem::path& outside);
};

const SharedLogCase kSharedLogCases[] = {
    {"HardLinkToTheInput",
     [](const std::filesystem::path& log, const std::filesystem::path& folder, const std::filesystem::path&) {
       std::filesystem::create_hard_link(folder / "Factory.syx", log);
       return folder / "Factory.syx";
     }},
    {"HardLinkToAFileOutside",
     [](const std::filesystem::path& log, const std::filesystem::path&, const std::filesystem::path& outside) {
       WriteFileBytes(outside / "notes.txt", Bytes{'m', 'i', 'n', 'e'});
       std::filesystem::create_hard_link(outside / "notes.txt", log);
       return outside / "notes.txt";
     }},
    {"BackupMadeWithCpAl",
     [](const std::filesystem::path& log, const std::filesystem::path&, const std::filesystem::path& outside) {
       WriteFileBytes(log, Bytes{'o', 'l', 'd', ' ', 'l', 'o', 'g'});
       std::filesystem::create_hard_link(log, outside / kLogFileName);
       return outside / kLogFileName;
     }},
};

class SharedLogTest : public LogFaultTest, public ::testing::WithParamInterface<SharedLogCase> {};

TEST_P(SharedLogTest, GivesTheLogNameANewFileAndLeavesTheOtherNameAlone) {
  const std::filesystem::path log = working_ / kLogFileName;
  const std::filesystem::path other = GetParam().place(log, folder_.Path(), outside_.Path());
  const Bytes other_before = ReadFileBytes(other);
  OpenLog();
  ASSERT_TRUE(IsLogOpen());
  OutputMessage("after\r\n");
  CloseLog();
  EXPECT_EQ(ReadFileBytes(other), other_before);
  EXPECT_EQ(std::filesystem::hard_link_count(other), 1u);
  EXPECT_EQ(std::filesystem::hard_link_count(log), 1u);
  const std::string written = ReadFileText(log);
  EXPECT_EQ(written.rfind("------- Log Opened", 0), 0u) << written;
  EXPECT_NE(written.find("after\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SharedLogs, SharedLogTest, ::testing::ValuesIn(kSharedLogCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Another program that links a file to the log's name and takes the link away again,
// as fast as it can, while the log is opened over and over: whatever the name pointed
// to at any moment, that file keeps its bytes. Before the log was made a new file, a
// few hundred openings were enough for one to empty the linked file.
void RaceLinksAtTheLogName(const std::filesystem::path& log, const std::filesystem::path& victim,
                           const std::atomic<bool>& done) {
  while (!done.load(std::memory_order_relaxed)) {
    // The log made last is taken away first, so that the link can stand at the name;
    // a failure of either (the name taken, or already gone) changes nothing here.
    ::unlink(log.c_str());
    if (::link(victim.c_str(), log.c_str()) == 0) {
      std::this_thread::yield();
      ::unlink(log.c_str());
    }
  }
}

// Opens and closes the log in folder (at path) over and over with the racer at work;
// the victim's bytes are checked after each opening.
void ExpectTheRaceNeverDamages(const platform::HeldFolder& folder, const std::filesystem::path& log,
                               const std::filesystem::path& victim) {
  constexpr int kOpenings = 3000;
  const Bytes mine = {'m', 'i', 'n', 'e'};
  WriteFileBytes(victim, mine);
  std::atomic<bool> done = false;
  std::thread racer(RaceLinksAtTheLogName, log, victim, std::cref(done));
  int opened = 0;
  int damaged_at = -1;
  for (int i = 0; i < kOpenings && damaged_at < 0; ++i) {
    OpenLog(folder);
    opened += IsLogOpen() ? 1 : 0;
    OutputMessage("racing\r\n");
    CloseLog();
    if (ReadFileBytes(victim) != mine) damaged_at = i;
  }
  done = true;
  racer.join();
  EXPECT_EQ(damaged_at, -1) << "the linked file lost its bytes at opening " << damaged_at;
  EXPECT_EQ(ReadFileBytes(victim), mine);
  // The race must not keep the log from being made altogether.
  EXPECT_GT(opened, 0);
}

TEST_F(LogFaultTest, ALinkRacingAtTheLogNameNeverLosesTheLinkedFilesBytes) {
  ExpectTheRaceNeverDamages({}, working_ / kLogFileName, outside_ / "notes.txt");
}

// The same in the desktop window's state folder, held open as it was checked.
TEST_F(LogFaultTest, ALinkRacingAtTheStateFolderLogNeverLosesTheLinkedFilesBytes) {
  const TempFolder state_home;
  const char* earlier = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> earlier_home = earlier ? std::optional<std::string>(earlier) : std::nullopt;
  ::setenv("XDG_STATE_HOME", state_home.Path().c_str(), 1);
  const std::optional<platform::HeldFolder> folder = platform::MakeStateFolder("opalwing");
  if (earlier_home) {
    ::setenv("XDG_STATE_HOME", earlier_home->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  ASSERT_TRUE(folder.has_value());
  ExpectTheRaceNeverDamages(*folder, state_home / "opalwing" / kLogFileName, folder_ / "Factory.syx");
}

// A log without a write bit is left as it is even where the program could still open
// it for writing (as root can), as an output of that kind is.
TEST_F(LogFaultTest, AReadOnlyLogIsLeftAsItIs) {
  const std::filesystem::path log = working_ / kLogFileName;
  WriteFileBytes(log, Bytes{'k', 'e', 'e', 'p'});
  std::filesystem::permissions(log, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  OpenLog();
  EXPECT_FALSE(IsLogOpen());
  CloseLog();
  EXPECT_EQ(ReadFileText(log), "keep");
}
#endif

struct LogWriteFaultCase {
  const char* name;
  std::size_t bytes_before_failure;
};

class LogWriteFaultTest : public LogFaultTest,
                          public ::testing::WithParamInterface<LogWriteFaultCase> {};

TEST_P(LogWriteFaultTest, EveryLostMessageIsShownBehindTheNoticeAndTheLogStaysOpen) {
  const std::size_t limit = GetParam().bytes_before_failure;
  OpenLog();
  ASSERT_TRUE(IsLogOpen());
  const std::string opening_entry = ReadFileText(working_ / kLogFileName);
  RecordedRun run;
  {
    ScopedWriteFault fault(kLogFileName, limit);
    run = RecordConversions({folder_ / "Factory.syx"});
  }
  EXPECT_TRUE(IsLogOpen());

  // An entry (the message and a zero byte) longer than the limit fails: the notice
  // goes in front of the message, and the log keeps what fitted before the fault.
  std::string expected_pane;
  std::string expected_log = opening_entry;
  for (const std::string& message : clean_.insertions) {
    const std::string entry = message + '\0';
    if (!message.empty() && message.size() <= kLogEntryMaxBytes) {
      if (entry.size() > limit) expected_pane += kLogNotice;
      expected_log += entry.substr(0, limit);
    }
    expected_pane += message;
  }
  EXPECT_EQ(run.pane_text, expected_pane);
  EXPECT_EQ(ReadFileText(working_ / kLogFileName), expected_log);
  EXPECT_EQ(SnapshotFolder(folder_.Path()), clean_files_);

  // Once writes work again the log takes the next message whole.
  OutputMessage("after\r\n");
  EXPECT_EQ(ReadFileText(working_ / kLogFileName), expected_log + std::string("after\r\n\0", 8));
}

INSTANTIATE_TEST_SUITE_P(LogWriteFaults, LogWriteFaultTest,
                         ::testing::Values(LogWriteFaultCase{"NothingWritten", 0},
                                           LogWriteFaultCase{"FirstBytesWritten", 3}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace opalwing::testing
