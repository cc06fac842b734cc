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

}  // namespace opalwing::web
