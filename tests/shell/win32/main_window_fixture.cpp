#include "main_window_fixture.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "fake_file_dialog.h"
#include "shell/common/command_ids.h"
#include "shell/win32/program.h"

namespace opalwing::shell::testing {
namespace {

std::filesystem::path NewFolder() {
  static int serial = 0;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto path = base / (L"opalwing-shell-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(++serial));
    if (std::filesystem::create_directory(path)) return path;
  }
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::uint8_t Checksum(const std::vector<std::uint8_t>& message, std::size_t data_bytes) {
  unsigned sum = 0;
  for (std::size_t i = 6; i < 6 + data_bytes; ++i) sum += message[i];
  return static_cast<std::uint8_t>((0x80 - (sum & 0x7F)) & 0x7F);
}

}  // namespace

void MainWindowTest::SetUp() {
  previous_folder_ = std::filesystem::current_path();
  folder_ = NewFolder();
  std::filesystem::current_path(folder_);
  main_window_ = CreateMainWindow(GetModuleHandleW(nullptr));
  ASSERT_NE(main_window_, nullptr);
  visible_when_created_ = IsWindowVisible(main_window_) != FALSE;
  ShowWindow(main_window_, SW_SHOWNORMAL);
  PumpMessages();
}

void MainWindowTest::TearDown() {
  if (IsWindow(main_window_)) DestroyWindow(main_window_);
  PumpMessages();
  UseSystemFileDialog();
  std::filesystem::current_path(previous_folder_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool MainWindowTest::PumpMessages(int* quit_code) {
  MSG message{};
  bool quit = false;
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

void MainWindowTest::ClickButton(int id) {
  SendMessageW(Control(id), BM_CLICK, 0, 0);
  PumpMessages();
}

void MainWindowTest::ChooseMenuCommand(int command) {
  // What a menu selection sends: notification code 0, no control.
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  PumpMessages();
}

void MainWindowTest::PressKey(WPARAM virtual_key) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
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
  const LPARAM at = MAKELPARAM(entry.left + 4, (entry.top + entry.bottom) / 2);
  SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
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
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool MainWindowTest::ConvertMenuItemGrayed() const {
  const UINT state = GetMenuState(GetMenu(main_window_), kConvertMenuCommand, MF_BYCOMMAND);
  return (state & MF_GRAYED) != 0 && (state & MF_DISABLED) != 0;
}

std::filesystem::path MainWindowTest::WriteSingleVoice(const std::wstring& name,
                                                       const char* voice_name) {
  // F0 43 0n 03 00 5D, 93 data bytes, checksum, F7: a 4-operator single voice.
  std::vector<std::uint8_t> message(101, 0);
  const std::array<std::uint8_t, 6> header{0xF0, 0x43, 0x00, 0x03, 0x00, 0x5D};
  std::copy(header.begin(), header.end(), message.begin());
  for (std::size_t i = 0; i < 10 && voice_name[i] != '\0'; ++i) {
    message[6 + 77 + i] = static_cast<std::uint8_t>(voice_name[i]);
  }
  message[99] = Checksum(message, 93);
  message[100] = 0xF7;
  WriteFileBytes(folder_ / name, message);
  return folder_ / name;
}

std::filesystem::path MainWindowTest::WriteBank(const std::wstring& name) {
  // F0 43 0n 04 20 00, 32 voices of 128 bytes, checksum, F7.
  std::vector<std::uint8_t> message(4104, 0);
  const std::array<std::uint8_t, 6> header{0xF0, 0x43, 0x00, 0x04, 0x20, 0x00};
  std::copy(header.begin(), header.end(), message.begin());
  for (std::size_t voice = 0; voice < 32; ++voice) {
    const std::string voice_name = "VOICE " + std::to_string(voice + 1);
    for (std::size_t i = 0; i < 10; ++i) {
      message[6 + voice * 128 + 57 + i] =
          static_cast<std::uint8_t>(i < voice_name.size() ? voice_name[i] : ' ');
    }
  }
  message[4102] = Checksum(message, 4096);
  message[4103] = 0xF7;
  WriteFileBytes(folder_ / name, message);
  return folder_ / name;
}

std::vector<std::uint8_t> MainWindowTest::LogBytes() const {
  return ReadFileBytes(folder_ / L"Opalwing.log");
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<std::uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

std::string ToUtf8(const std::wstring& text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  return utf8;
}

std::vector<std::string> LogEntries(const std::vector<std::uint8_t>& log) {
  std::vector<std::string> entries;
  std::string current;
  for (const std::uint8_t byte : log) {
    if (byte == 0) {
      entries.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(byte);
    }
  }
  if (!current.empty()) entries.push_back(current + "(no zero byte)");
  return entries;
}

}  // namespace opalwing::shell::testing
