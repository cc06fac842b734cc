// Opalwing.exe itself: started with a show command, it shows its window, writes its
// log in the working folder and ends with exit code 0 through the close box or Exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "main_window_fixture.h"
#include "program_path.h"
#include "shell/common/command_ids.h"

namespace opalwing::shell::testing {
namespace {

constexpr DWORD kWaitMs = 20000;

class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& folder, WORD show_command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_command;
    std::wstring command_line = L"Opalwing.exe";
    started_ = CreateProcessW(ProgramPath().c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, folder.c_str(), &startup, &process_) != FALSE;
    if (!started_) return;
    WaitForInputIdle(process_.hProcess, kWaitMs);
    for (DWORD waited = 0; window_ == nullptr && waited < kWaitMs; waited += 50) {
      window_ = FindMainWindow();
      if (window_ == nullptr) Sleep(50);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  bool Started() const { return started_; }
  HWND Window() const { return window_; }
  // The exit code once the program has ended, or STILL_ACTIVE.
  DWORD ExitCode() const {
    WaitForSingleObject(process_.hProcess, kWaitMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  HWND FindMainWindow() const {
    struct Search {
      DWORD process;
      HWND found;
    } search{process_.dwProcessId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto* wanted = reinterpret_cast<Search*>(context);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          wchar_t caption[64] = {};
          InternalGetWindowText(window, caption, 64);
          if (owner != wanted->process || std::wstring(caption) != L"Opalwing") return TRUE;
          wanted->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  bool started_ = false;
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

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
  ASSERT_TRUE(program.Started());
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
  ASSERT_TRUE(program.Started());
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
