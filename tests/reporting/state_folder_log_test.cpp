// The desktop program's log lands in the state folder whose owner was checked, even
// when a neighbour who controls a folder above swaps something else in at its path
// between the check and the log's creation: the folder is held, not named again.
#include "platform/posix/state_folder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "reporting/message_sink.h"
#include "reporting/session.h"
#include "tests/support/case_names.h"
#include "tests/support/log_entries.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

namespace fs = std::filesystem;

// The state home is root/state; the checked folder starts as root/state/opalwing.
struct SwapCase {
  const char* what;
  // Swaps another folder in at the checked folder's path; returns where the checked
  // folder now is.
  fs::path (*swap)(const fs::path& root);
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.what; }

const SwapCase kSwapCases[] = {
    {"folder renamed and a link to another folder at its name",
     [](const fs::path& root) {
       fs::rename(root / "state" / "opalwing", root / "state" / "moved");
       fs::create_directory_symlink(root / "elsewhere", root / "state" / "opalwing");
       return root / "state" / "moved";
     }},
    {"folder renamed and another folder made at its name",
     [](const fs::path& root) {
       fs::rename(root / "state" / "opalwing", root / "state" / "moved");
       fs::create_directory(root / "state" / "opalwing");
       return root / "state" / "moved";
     }},
    {"folder above renamed and a link to a look-alike at its name",
     [](const fs::path& root) {
       fs::rename(root / "state", root / "state-moved");
       fs::create_directory(root / "elsewhere" / "opalwing");
       fs::create_directory_symlink(root / "elsewhere", root / "state");
       return root / "state-moved" / "opalwing";
     }},
};

class StateHomeTest : public ::testing::TestWithParam<SwapCase> {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("XDG_STATE_HOME");
    if (previous != nullptr) previous_state_home_ = previous;
    ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
    fs::create_directory(root_ / "elsewhere");
  }
  void TearDown() override {
    if (previous_state_home_) {
      ::setenv("XDG_STATE_HOME", previous_state_home_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
  }

  TempFolder root_;
  TempFolder working_;
  ScopedWorkingDirectory in_working_{working_.Path()};
  std::optional<std::string> previous_state_home_;
};

TEST_P(StateHomeTest, TheLogLandsInTheFolderThatWasChecked) {
  std::optional<platform::HeldFolder> checked = platform::MakeStateFolder("opalwing");
  ASSERT_TRUE(checked.has_value());
  const fs::path checked_now = GetParam().swap(root_.Path());
  const fs::path swapped_in = root_ / "state" / "opalwing";

  {
    const Session session(nullptr, *checked);
    OutputMessage("into the checked folder\r\n");
  }

  const std::vector<std::string> entries = ParseLogEntries(ReadFileText(checked_now / kLogFileName));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1], "into the checked folder\r\n");
  EXPECT_FALSE(fs::exists(swapped_in / kLogFileName));
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / kLogFileName));
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "opalwing" / kLogFileName));
  EXPECT_TRUE(working_.FileNames().empty()) << "the log fell back to the working folder";
}

INSTANTIATE_TEST_SUITE_P(SwapsAfterTheCheck, StateHomeTest, ::testing::ValuesIn(kSwapCases),
                         NameFromWhat());

// The state folder is the user's own or none: run as an unprivileged user (nobody), a
// folder at its name that another user owns is refused, even one that anyone may write
// in, where another user could read or change the log; the user's own is taken.
constexpr uid_t kNobody = 65534;

// Whether MakeStateFolder, run in a child as nobody with the state home root/state,
// gives a folder; nothing when the child could not become nobody.
std::optional<bool> StateFolderForNobody(const fs::path& root) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    ::_exit(platform::MakeStateFolder("opalwing") ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2) {
    return std::nullopt;
  }
  return WEXITSTATUS(status) == 1;
}

TEST(StateFolderOwnerTest, AFolderOfAnotherUserIsRefusedAndTheUsersOwnTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming nobody needs root";
  TempFolder root;
  fs::permissions(root.Path(), fs::perms::all);
  fs::create_directories(root / "state" / "opalwing");
  fs::permissions(root / "state", fs::perms::all);
  fs::permissions(root / "state" / "opalwing", fs::perms::all);
  EXPECT_EQ(StateFolderForNobody(root.Path()), std::optional<bool>(false)) << "root's folder was taken";
  ASSERT_EQ(::chown((root / "state" / "opalwing").c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(StateFolderForNobody(root.Path()), std::optional<bool>(true)) << "nobody's own was refused";
}

}  // namespace
}  // namespace opalwing::testing
