#include "web/page_window.h"

#include <utility>

namespace opalwing::web {

std::vector<std::filesystem::path> PageWindow::ChooseFiles() { return std::exchange(picked_, {}); }

bool PageWindow::AskYesNo(const shell::YesNoQuestion& question) {
  return view_.call<bool>("askYesNo", std::string(question.caption), std::string(question.text));
}

void PageWindow::EnableControl(int control_id, bool enabled) {
  view_.call<void>("enableControl", control_id, enabled);
}

void PageWindow::EnableMenuItem(int command, bool enabled) {
  view_.call<void>("enableMenuItem", command, enabled);
}

bool PageWindow::ControlHasFocus(int control_id) const {
  return view_.call<bool>("controlHasFocus", control_id);
}

void PageWindow::FocusNextControl() { view_.call<void>("focusNextControl"); }

void PageWindow::BeginBusyCommand() { view_.call<void>("setBusy", true); }

void PageWindow::EndBusyCommand() { view_.call<void>("setBusy", false); }

}  // namespace opalwing::web
