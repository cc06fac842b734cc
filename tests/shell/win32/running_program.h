// Opalwing.exe started as a user starts it, in a folder of the test's, with a show
// command and a command line; ended when the test is done with it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "program_path.h"

namespace opalwing::shell::testing {

inline constexpr DWORD kWaitMs = 20000;

class RunningProgram {
 public:
  // arguments: what follows the program's name on its command line.
  RunningProgram(const std::filesystem::path& folder, WORD show_command,
                 const std::wstring& arguments = L"") {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_command;
    std::wstring command_line = L"Opalwing.exe";
    if (!arguments.empty()) command_line += L" " + arguments;
    started_ = CreateProcessW(ProgramPath().c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, folder.c_str(), &startup, &process_) != FALSE;
    if (!started_) {
      start_error_ = GetLastError();
      return;
    }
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
  // Why CreateProcessW failed (its last error), for the test's failure message.
  DWORD StartError() const { return start_error_; }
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
  DWORD start_error_ = ERROR_SUCCESS;
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

}  // namespace opalwing::shell::testing
