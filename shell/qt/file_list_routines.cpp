// The routines that work on the file list in more than one step.
#include <QFile>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>
#include <filesystem>
#include <string>

#include "conversion/conversion_run.h"
#include "shell/common/control_state.h"
#include "shell/common/shell_texts.h"
#include "shell/qt/file_list.h"
#include "shell/qt/main_window.h"
#include "shell/qt/output_pane_view.h"
#include "shell/qt/yes_no_question.h"

namespace opalwing::shell::qt {
namespace {

// Local 8-bit bytes, so that a name that is not valid UTF-8 still opens.
std::filesystem::path ToNativePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Each chosen file comes in selected; the other entries keep their selection.
void AddChosenFiles(FileList* list, const QStringList& paths) {
  std::vector<QListWidgetItem*> added;
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    added.push_back(list->item(list->InsertSorted(path)));
  }
  list->SelectEntries(added);
}

}  // namespace

// The pane is emptied first, whether or not anything is then chosen.
void MainWindow::OpenFiles() {
  controls_.output_pane->Clear();
  const QStringList chosen = picker_();
  {
    const QSignalBlocker quiet(controls_.file_list);
    AddChosenFiles(controls_.file_list, chosen);
  }
  UpdateControls();
}

// Deletes from the last position down, so that no deletion moves an entry still to
// be deleted.
void MainWindow::RemoveSelectedFiles() {
  const std::vector<int> positions = controls_.file_list->SelectedPositions(kMaxSelectedPositions);
  if (!positions.empty() && AskYesNo(this, kRemoveCaption, kRemoveQuestion)) {
    const QSignalBlocker quiet(controls_.file_list);
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
      delete controls_.file_list->takeItem(*position);
    }
  }
  UpdateControls();
}

// Each entry is deselected before its run, so it ends deselected whatever the run
// gives; a failed run does not stop the batch.
void MainWindow::ConvertSelectedFiles() {
  const std::vector<int> positions = controls_.file_list->SelectedPositions(kMaxSelectedPositions);
  {
    const QSignalBlocker quiet(controls_.file_list);
    for (const int position : positions) {
      QListWidgetItem* entry = controls_.file_list->item(position);
      const QString path = entry->text();
      entry->setSelected(false);
      ConvertFile(ToNativePath(path));
    }
  }
  UpdateControls();
}

void MainWindow::UpdateControls() {
  const FileList* list = controls_.file_list;
  const ControlStates states = ComputeControlStates(list->count(), list->SelectedCount());
  controls_.select_all->setEnabled(states.select_all);
  controls_.select_none->setEnabled(states.select_none);
  controls_.remove->setEnabled(states.remove);
  controls_.clear_list->setEnabled(states.clear_list);
  controls_.convert->setEnabled(states.convert);
  convert_action_->setEnabled(states.convert);
}

}  // namespace opalwing::shell::qt
