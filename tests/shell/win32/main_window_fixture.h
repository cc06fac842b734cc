// Each test gets the real main window, created from the real resources exactly as
// the program creates it, shown, in a fresh working folder (where the log goes).
// Helpers drive it with the window messages that a person's actions produce.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/common/command_ids.h"
#include "tests/support/temp_folder.h"

namespace opalwing::shell::testing {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND Main() const { return main_window_; }
  HWND Control(int id) const { return GetDlgItem(main_window_, id); }
  HWND List() const { return Control(kFileListId); }
  const std::filesystem::path& Folder() const { return folder_->Path(); }
  bool VisibleWhenCreated() const { return visible_when_created_; }

  // For tests that send a thousand messages or entries: Wine repaints a visible
  // edit control or list box on every change (some 20 ms each under Xvfb), which
  // would make them take minutes. Nothing they check depends on painting.
  void HideForFloodOfChanges() { ShowWindow(main_window_, SW_HIDE); }

  // Dispatches what is waiting in the thread's queue through the program's own
  // message handling. Returns true if WM_QUIT came, with its code.
  bool PumpMessages(int* quit_code = nullptr);

  // A press of a button of the main window (BM_CLICK, so a disabled button does
  // nothing), a menu command, a key pressed in the focused control.
  void ClickButton(int id);
  void ChooseMenuCommand(int command);
  void PressKey(WPARAM virtual_key);
  void FocusControl(int id);

  // Mouse clicks on list entries, at the entry's place; keys as MK_SHIFT/MK_CONTROL.
  void ClickEntry(int position, WPARAM keys = 0);
  void DoubleClickEntry(int position, WPARAM keys = 0);

  // Open with the file dialog stand-in picking these paths.
  void OpenPicking(const std::vector<std::wstring>& paths);

  std::vector<std::wstring> ListEntries() const;
  std::vector<int> SelectedPositions() const;
  std::wstring PaneText() const;
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  bool ConvertMenuItemGrayed() const;

  // Files in the working folder.
  std::filesystem::path WriteSingleVoice(const std::wstring& name, const char* voice_name);
  std::filesystem::path WriteBank(const std::wstring& name);
  std::vector<std::uint8_t> LogBytes() const;

 private:
  HWND main_window_ = nullptr;
  bool visible_when_created_ = true;
  std::optional<opalwing::testing::TempFolder> folder_;
  std::optional<opalwing::testing::ScopedWorkingDirectory> in_folder_;
};

std::string ToUtf8(const std::wstring& text);
// A text of the window tables as the W functions show it.
std::wstring Wide(std::string_view utf8);
// The log's entries: the text of each, without the zero byte that ends it.
std::vector<std::string> LogEntries(const std::vector<std::uint8_t>& log);

}  // namespace opalwing::shell::testing
