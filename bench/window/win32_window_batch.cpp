// Times the real Win32 main window converting COUNT files against opalwing-cli.exe on
// the same files in the same run (under Wine, both under the same Wine): COUNT
// 4-operator banks, then COUNT DX7 banks (listed, the most messages per file). For
// each kind the best of ROUNDS runs of each is kept. First the COUNT files come in
// through Open, timed from the dialog's closing (its answer given at once) to the
// window answering again, its repaint done. The window's Convert time runs from the
// Convert command to the end of the batch and the repaint it leaves. Then the COUNT
// entries are selected and removed (Remove answered Yes), which is timed the same way.
//   opalwing-win32-window-batch CLI [COUNT] [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/common/command_ids.h"
#include "shell/common/file_list_commands.h"
#include "shell/win32/dialog_window_view.h"
#include "shell/win32/list_box_view.h"
#include "shell/win32/program.h"
#include "shell/win32/window_state.h"
#include "tests/support/sysex_builders.h"

namespace {

namespace fs = std::filesystem;
using opalwing::testing::Bytes;

// A DX7 bank whose 32 voices are listed in full.
Bytes MakeDx7Bank() {
  std::vector<std::uint8_t> data(4096);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 32);
  return opalwing::testing::FrameMessage(0, 9, data);
}

// Short names in the working folder keep the CLI's command line under its limit.
std::vector<fs::path> WriteFiles(const Bytes& dump, int count) {
  std::vector<fs::path> names;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "B%04d.syx", i);
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
    names.emplace_back(name);
  }
  return names;
}

void RemoveOutputs() {
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    if (entry.path().filename().wstring().starts_with(L"DX9_")) fs::remove(entry.path());
  }
}

double MillisecondsSince(LARGE_INTEGER start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

double TimeCliMs(const std::wstring& cli, const std::vector<fs::path>& names) {
  std::wstring command = L"\"" + cli + L"\"";
  for (const fs::path& name : names) command += L" " + name.wstring();
  // Standard output goes to a file, as a batch's would: NUL counts as a console to
  // the C runtime, which then writes every message unbuffered.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE output = CreateFileW(L"cli-output.txt", GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start the CLI (%lu)\n", GetLastError());
    std::exit(1);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  const double ms = MillisecondsSince(start);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(output);
  return ms;
}

// The main window as the list commands see it, its file dialog choosing the given
// files and Remove's question answered Yes, so that Open and Remove can be timed
// without a person.
class AnsweringYes final : public opalwing::shell::MainWindowView {
 public:
  AnsweringYes(HWND window, std::vector<fs::path> chosen = {})
      : view_(window), chosen_(std::move(chosen)) {}
  std::vector<fs::path> ChooseFiles() override { return chosen_; }
  bool AskYesNo(const opalwing::shell::YesNoQuestion&) override { return true; }
  void ClearOutputPane() override { view_.ClearOutputPane(); }
  void EnableControl(int id, bool enabled) override { view_.EnableControl(id, enabled); }
  void EnableMenuItem(int command, bool enabled) override { view_.EnableMenuItem(command, enabled); }
  bool ControlHasFocus(int id) const override { return view_.ControlHasFocus(id); }
  void FocusNextControl() override { view_.FocusNextControl(); }
  void BeginBusyCommand() override { view_.BeginBusyCommand(); }
  void EndBusyCommand() override { view_.EndBusyCommand(); }

 private:
  opalwing::shell::DialogWindowView view_;
  std::vector<fs::path> chosen_;
};

void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) opalwing::shell::ProcessMessage(message);
  }
}

struct WindowTimes {
  double open_ms;
  double convert_ms;
  double remove_ms;
};

WindowTimes TimeWindowMs(const std::vector<fs::path>& names) {
  using namespace opalwing::shell;
  const HWND window = CreateMainWindow(GetModuleHandleW(nullptr));
  ShowWindow(window, SW_SHOWNORMAL);
  PumpMessages();
  std::vector<fs::path> full_names;
  for (const fs::path& name : names) full_names.push_back(fs::absolute(name));
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  {
    ListBoxView list(FileList());
    AnsweringYes view(window, full_names);
    OpenFiles(list, view);
  }
  UpdateWindow(window);
  PumpMessages();
  WindowTimes times{MillisecondsSince(start), 0, 0};
  QueryPerformanceCounter(&start);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kConvertButtonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, kConvertButtonId)));
  UpdateWindow(window);
  PumpMessages();
  times.convert_ms = MillisecondsSince(start);
  {
    ListBoxView list(FileList());
    AnsweringYes view(window);
    SelectAllFiles(list, view);
    PumpMessages();
    QueryPerformanceCounter(&start);
    RemoveSelectedFiles(list, view);
  }
  UpdateWindow(window);
  PumpMessages();
  times.remove_ms = MillisecondsSince(start);
  DestroyWindow(window);
  PumpMessages();
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: opalwing-win32-window-batch CLI [COUNT] [ROUNDS]\n", stderr);
    return 2;
  }
  const std::wstring cli = fs::absolute(argv[1]).wstring();
  const int count = argc > 2 ? std::atoi(argv[2]) : 1024;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 1;
  const fs::path work = fs::temp_directory_path() /
                        ("opalwing-win32-window-batch-" + std::to_string(GetCurrentProcessId()));
  struct Kind {
    const char* name;
    const char* folder;
    Bytes dump;
  };
  const Kind kinds[] = {{"4-operator banks", "four", opalwing::testing::MakeBankMessage()},
                        {"DX7 banks (listed)", "dx7", MakeDx7Bank()}};
  std::printf("%d files a batch, best of %d rounds\n", count, rounds);
  for (const Kind& kind : kinds) {
    fs::create_directories(work / kind.folder);
    fs::current_path(work / kind.folder);  // the files and both logs
    const std::vector<fs::path> names = WriteFiles(kind.dump, count);
    double best_cli = 1e300;
    double best_window = 1e300;
    double best_remove = 1e300;
    double best_open = 1e300;
    for (int round = 0; round < rounds; ++round) {
      RemoveOutputs();
      best_cli = std::min(best_cli, TimeCliMs(cli, names));
      RemoveOutputs();
      const WindowTimes window = TimeWindowMs(names);
      best_window = std::min(best_window, window.convert_ms);
      best_remove = std::min(best_remove, window.remove_ms);
      best_open = std::min(best_open, window.open_ms);
    }
    std::printf(
        "%-20s Open %6.0f ms   opalwing-cli %8.0f ms   window %8.0f ms   ratio %.2f   "
        "Remove all %6.0f ms\n",
        kind.name, best_open, best_cli, best_window, best_window / best_cli, best_remove);
    std::fflush(stdout);
  }
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(work);
  return 0;
}
