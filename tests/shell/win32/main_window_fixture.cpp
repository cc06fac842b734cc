/*
 * Creates the main window for each test, feeds it input and reads back what its controls show.
 * Input goes in as sent or posted window messages, after which the helpers drain the thread's
 * queue, so a test can check results as soon as a helper returns. Queued messages pass through the
 * program's ProcessMessage, which keeps its key handling in play. The readers ask the controls
 * themselves by message and keep no copy of the state. A helper that opens a modal window returns
 * after that window has closed, so whatever answers it must be set up first.
 */
#include "main_window_fixture.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "fake_file_dialog.h"
#include "platform/text_encoding.h"
#include "shell/common/command_ids.h"
#include "shell/win32/program.h"
#include "tests/support/log_entries.h"
#include "tests/support/sysex_builders.h"

namespace opalwing::shell::testing {
// The working folder is entered before the window is created, so files that the program writes by
// relative name land in the test's own folder.
void MainWindowTest::SetUp() {
  folder_.emplace();
  in_folder_.emplace(folder_->Path());
  main_window_ = CreateMainWindow(GetModuleHandleW(nullptr));
  ASSERT_NE(main_window_, nullptr);
  // Recorded before ShowWindow, since afterwards it could no longer be told whether creation
  // itself showed the window.
  visible_when_created_ = IsWindowVisible(main_window_) != FALSE;
  ShowWindow(main_window_, SW_SHOWNORMAL);
  PumpMessages();
}

// Undoes SetUp in reverse. A test may have closed the window already, hence the IsWindow check.
// The working directory is given up before its folder, as Windows does not remove a directory that
// is a process's current one.
void MainWindowTest::TearDown() {
  if (IsWindow(main_window_)) DestroyWindow(main_window_);
  PumpMessages();
  UseSystemFileDialog();
  in_folder_.reset();
  folder_.reset();
}

bool MainWindowTest::PumpMessages(int* quit_code) {
  MSG message{};
  bool quit = false;
  // PeekMessageW returns at once when the queue is empty, so this never waits. WM_QUIT is noted
  // but not passed on, and the loop goes on to drain what is left; without a WM_QUIT, quit_code
  // keeps its old value.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      if (quit_code != nullptr) *quit_code = static_cast<int>(message.wParam);
      continue;
    }
    ProcessMessage(message);
  }
  return quit;
}

// The click is sent, not posted: the button's handler has run to its end, including any modal box
// it opens, before the queue is drained.
void MainWindowTest::ClickButton(int id) {
  SendMessageW(Control(id), BM_CLICK, 0, 0);
  PumpMessages();
}

void MainWindowTest::ChooseMenuCommand(int command) {
  // What a menu selection sends: notification code 0, no control.
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  PumpMessages();
}

// Keys are posted so that they pass through ProcessMessage, where a sent message would go directly
// to the window procedure. The low word of lParam is the repeat count, bits 16 to 23 the scan
// code, and bits 30 and 31 mark a release: with scan code 0x1C the press carries 0x001C0001 and
// the release 0xC01C0001.
void MainWindowTest::PressKey(WPARAM virtual_key) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  // With no focused control the key goes to the main window.
  const HWND target = info.hwndFocus != nullptr ? info.hwndFocus : main_window_;
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC);
  PostMessageW(target, WM_KEYDOWN, virtual_key, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(target, WM_KEYUP, virtual_key,
               1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{3} << 30));
  PumpMessages();
}

void MainWindowTest::FocusControl(int id) {
  // The dialog manager's own way of moving the focus (as Tab does), which also
  // makes a focused push button the one that Enter presses.
  SendMessageW(main_window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
  PumpMessages();
}

void MainWindowTest::ClickEntry(int position, WPARAM keys) {
  RECT entry{};
  SendMessageW(List(), LB_GETITEMRECT, static_cast<WPARAM>(position),
               reinterpret_cast<LPARAM>(&entry));
  // Aims 4 pixels inside the left edge at half height: an entry from y 13 to 26 is hit at y 19.
  // The point is in client coordinates, so the entry has to be scrolled into view.
  const LPARAM at = MAKELPARAM(entry.left + 4, (entry.top + entry.bottom) / 2);
  SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  // MK_LBUTTON is left out because the button is no longer held when its release is reported.
  SendMessageW(List(), WM_LBUTTONUP, keys, at);
  PumpMessages();
}

void MainWindowTest::DoubleClickEntry(int position, WPARAM keys) {
  RECT entry{};
  SendMessageW(List(), LB_GETITEMRECT, static_cast<WPARAM>(position),
               reinterpret_cast<LPARAM>(&entry));
  const LPARAM at = MAKELPARAM(entry.left + 4, (entry.top + entry.bottom) / 2);
  // The system's sequence for a double-click: the second press comes as DBLCLK.
  SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  SendMessageW(List(), WM_LBUTTONUP, keys, at);
  SendMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON | keys, at);
  SendMessageW(List(), WM_LBUTTONUP, keys, at);
  PumpMessages();
}

void MainWindowTest::OpenPicking(const std::vector<std::wstring>& paths) {
  FileDialogPicks picks;
  for (const auto& path : paths) picks.items.emplace_back(path);
  UseFakeFileDialog(std::move(picks));
  ChooseMenuCommand(kOpenCommand);
}

std::vector<std::wstring> MainWindowTest::ListEntries() const {
  std::vector<std::wstring> entries;
  const auto count = static_cast<int>(SendMessageW(List(), LB_GETCOUNT, 0, 0));
  for (int position = 0; position < count; ++position) {
    const auto length = SendMessageW(List(), LB_GETTEXTLEN, static_cast<WPARAM>(position), 0);
    // LB_GETTEXTLEN leaves out the terminating zero but LB_GETTEXT writes it, so there is room for
    // one more character, cut off again afterwards. For "C:\V\A.syx" the buffer is 11 long and the
    // result 10.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(List(), LB_GETTEXT, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    entries.push_back(text);
  }
  return entries;
}

std::vector<int> MainWindowTest::SelectedPositions() const {
  const auto count = static_cast<int>(SendMessageW(List(), LB_GETSELCOUNT, 0, 0));
  // LB_GETSELCOUNT gives a negative value on error; that counts as nothing selected.
  std::vector<int> positions(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0) {
    SendMessageW(List(), LB_GETSELITEMS, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(positions.data()));
  }
  return positions;
}

std::wstring MainWindowTest::PaneText() const {
  const HWND pane = Control(kOutputPaneId);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(pane)) + 1, L'\0');
  const int length = GetWindowTextW(pane, text.data(), static_cast<int>(text.size()));
  // GetWindowTextLengthW may report more than the text really has, so the string is cut to the
  // number of characters copied.
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Both flags are asked for because the menu resource has the item disabled without being grayed;
// the window adds the gray.
bool MainWindowTest::ConvertMenuItemGrayed() const {
  const UINT state = GetMenuState(GetMenu(main_window_), kConvertMenuCommand, MF_BYCOMMAND);
  return (state & MF_GRAYED) != 0 && (state & MF_DISABLED) != 0;
}

std::filesystem::path MainWindowTest::WriteSingleVoice(const std::wstring& name,
                                                       const char* voice_name) {
  opalwing::testing::WriteFileBytes(Folder() / name,
                                    opalwing::testing::MakeSingleVoiceMessage(voice_name));
  return Folder() / name;
}

std::filesystem::path MainWindowTest::WriteBank(const std::wstring& name) {
  opalwing::testing::WriteFileBytes(Folder() / name, opalwing::testing::MakeBankMessage());
  return Folder() / name;
}

std::vector<std::uint8_t> MainWindowTest::LogBytes() const {
  return opalwing::testing::ReadFileBytes(Folder() / L"Opalwing.log");
}

// The first call measures, the second converts. With the length passed explicitly no terminating
// zero is counted or written, and an empty text gives 0 bytes and an empty string.
std::string ToUtf8(const std::wstring& text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  return utf8;
}

std::wstring Wide(std::string_view utf8) {
  const std::u16string utf16 = platform::Utf8ToUtf16(utf8);
  // wchar_t is 16 bits on Windows, so copying unit by unit keeps surrogate pairs whole.
  return std::wstring(utf16.begin(), utf16.end());
}

std::vector<std::string> LogEntries(const std::vector<std::uint8_t>& log) {
  // The bytes are viewed as characters without a copy, so log has to outlive the call.
  return opalwing::testing::ParseLogEntries(
      std::string_view(reinterpret_cast<const char*>(log.data()), log.size()));
}

}  // namespace opalwing::shell::testing
