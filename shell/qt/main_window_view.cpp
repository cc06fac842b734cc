// What the shared list commands ask of the Qt main window beside its list, and the
// files the program is started with.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>

#include "shell/common/file_list_commands.h"
#include "shell/qt/file_list.h"
#include "shell/qt/main_window.h"
#include "shell/qt/pending_input.h"
#include "shell/qt/yes_no_question.h"

namespace opalwing::shell::qt {

void MainWindow::AddFiles(std::span<const std::filesystem::path> paths) {
  shell::AddFiles(*file_list_, *this, paths);
}

std::vector<std::filesystem::path> MainWindow::ChooseFiles() {
  std::vector<std::filesystem::path> paths;
  for (const QString& chosen : picker_()) {
    // Local 8-bit bytes, so that a name that is not valid UTF-8 still opens.
    if (!chosen.isEmpty()) paths.emplace_back(QFile::encodeName(chosen).toStdString());
  }
  return paths;
}

bool MainWindow::AskYesNo(const YesNoQuestion& question) {
  return qt::AskYesNo(this, question.caption, question.text);
}

void MainWindow::ClearOutputPane() { output_pane_->Clear(); }

void MainWindow::EnableControl(int control_id, bool enabled) {
  controls_.at(control_id)->setEnabled(enabled);
}

void MainWindow::EnableMenuItem(int command, bool enabled) {
  menu_items_.at(command)->setEnabled(enabled);
}

// The window's focus widget, whether or not the window is active.
bool MainWindow::ControlHasFocus(int control_id) const {
  return focusWidget() == controls_.at(control_id);
}

void MainWindow::FocusNextControl() { focusNextChild(); }

// The window stays blocked while the command runs; the cursor says so over every
// window of the program until the end.
void MainWindow::BeginBusyCommand() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  output_pane_->Hold();
}

// Clicks and keys given while the wait cursor showed are dropped, not answered late:
// the window takes no input while a command runs.
void MainWindow::EndBusyCommand() {
  output_pane_->Release();
  DiscardPendingInput();
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace opalwing::shell::qt
