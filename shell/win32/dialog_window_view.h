// The main window as the shared list commands see it beside its list: the file
// dialog, the two questions, the output pane and the enabling of the buttons and of
// the Convert menu item.
#pragma once

#include <windows.h>

#include "shell/common/file_list_view.h"

namespace opalwing::shell {

class DialogWindowView final : public MainWindowView {
 public:
  explicit DialogWindowView(HWND main_window) : window_(main_window) {}

  std::vector<std::filesystem::path> ChooseFiles() override;
  bool AskYesNo(const YesNoQuestion& question) override;
  void ClearOutputPane() override;
  void EnableControl(int control_id, bool enabled) override;
  void EnableMenuItem(int command, bool enabled) override;
  bool ControlHasFocus(int control_id) const override;
  void FocusNextControl() override;
  void BeginBusyCommand() override;
  void EndBusyCommand() override;

 private:
  HWND window_;
  HCURSOR cursor_before_busy_ = nullptr;
};

}  // namespace opalwing::shell
