// The rest of the main window as the list commands see it, over the page's script:
// the script picks the files before the command runs, answers the questions and
// enables its buttons.
#pragma once

#include <emscripten/val.h>

#include <filesystem>
#include <vector>

#include "shell/common/file_list_view.h"
#include "web/page_output_pane.h"

namespace opalwing::web {

class PageWindow final : public shell::MainWindowView {
 public:
  // view: the script's object with askYesNo(caption, text), enableControl(id, on),
  // enableMenuItem(command, on), controlHasFocus(id), focusNextControl() and
  // setBusy(on).
  PageWindow(emscripten::val view, PageOutputPane& pane) : view_(std::move(view)), pane_(pane) {}

  // The files that the next ChooseFiles gives: the browser's picker has already run.
  void SetPickedFiles(std::vector<std::filesystem::path> paths) { picked_ = std::move(paths); }

  std::vector<std::filesystem::path> ChooseFiles() override;
  bool AskYesNo(const shell::YesNoQuestion& question) override;
  void ClearOutputPane() override { pane_.Clear(); }
  void EnableControl(int control_id, bool enabled) override;
  void EnableMenuItem(int command, bool enabled) override;
  bool ControlHasFocus(int control_id) const override;
  void FocusNextControl() override;
  void BeginBusyCommand() override;
  void EndBusyCommand() override;

 private:
  emscripten::val view_;
  PageOutputPane& pane_;
  std::vector<std::filesystem::path> picked_;
};

}  // namespace opalwing::web
