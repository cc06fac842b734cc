// Opalwing.exe itself: started with a show command, it shows its window, writes its
// log in the working folder and ends with exit code 0 through the close box or Exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "main_window_fixture.h"
#include "running_program.h"
#include "shell/common/command_ids.h"

namespace opalwing::shell::testing {
namespace {

class ProgramStart : public ::testing::Test {
 protected:
  std::vector<std::string> Log() const {
    return LogEntries(opalwing::testing::ReadFileBytes(folder_ / L"Opalwing.log"));
  }

  opalwing::testing::TempFolder temp_folder_;
  const std::filesystem::path& folder_ = temp_folder_.Path();
};

TEST_F(ProgramStart, ShowsItsWindowWritesItsLogAndEndsWithCode0ThroughTheCloseBox) {
  RunningProgram program(folder_, SW_SHOWNORMAL);
  ASSERT_TRUE(program.Started()) << "CreateProcessW failed with error " << program.StartError();
  ASSERT_NE(program.Window(), nullptr);
  EXPECT_TRUE(IsWindowVisible(program.Window()));
  EXPECT_FALSE(IsIconic(program.Window()));
  EXPECT_NE(GetMenu(program.Window()), nullptr);
  const auto while_running = Log();  // the log may be read while the program runs
  ASSERT_EQ(while_running.size(), 1u);
  EXPECT_TRUE(while_running[0].starts_with("------- Log Opened  "));

  PostMessageW(program.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(program.ExitCode(), 0u);
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[1].starts_with("\r\n=========== Log Closed "));
}

TEST_F(ProgramStart, UsesTheShowCommandItWasGiven) {
  RunningProgram program(folder_, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(program.Started()) << "CreateProcessW failed with error " << program.StartError();
  ASSERT_NE(program.Window(), nullptr);
  EXPECT_TRUE(IsIconic(program.Window()));
  PostMessageW(program.Window(), WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
  EXPECT_EQ(program.ExitCode(), 0u);
}

TEST_F(ProgramStart, EndsWithCode0ThroughExitWithFilesInTheList) {
  RunningProgram program(folder_, SW_SHOWNORMAL);
  ASSERT_NE(program.Window(), nullptr);
  const HWND list = GetDlgItem(program.Window(), kFileListId);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"C:\\Voices\\Brass.syx"));
  PostMessageW(program.Window(), WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_EQ(Log().size(), 2u);
}

}  // namespace
}  // namespace opalwing::shell::testing
