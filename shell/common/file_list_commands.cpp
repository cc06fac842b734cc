#include "shell/common/file_list_commands.h"

#include "conversion/conversion_run.h"
#include "shell/common/command_ids.h"
#include "shell/common/control_state.h"

namespace opalwing::shell {

void OpenFiles(FileListView& list, MainWindowView& window) {
  window.ClearOutputPane();
  const std::vector<std::filesystem::path> chosen = window.ChooseFiles();
  list.InsertSelected(chosen);
  UpdateControls(list, window);
}

void SelectAllFiles(FileListView& list, MainWindowView& window) {
  list.SetRangeSelected(0, kSelectRangeLast, true);
  UpdateControls(list, window);
}

void SelectNoFiles(FileListView& list, MainWindowView& window) {
  list.SetRangeSelected(0, kSelectRangeLast, false);
  UpdateControls(list, window);
}

// The positions are gathered once; deleting from the last one down keeps every
// position still to go where it was.
void RemoveSelectedFiles(FileListView& list, MainWindowView& window) {
  const std::vector<int> positions = list.SelectedPositions(kMaxSelectedPositions);
  if (!positions.empty() && window.AskYesNo(kRemoveQuestion)) {
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
      list.DeleteEntry(*position);
    }
  }
  UpdateControls(list, window);
}

void ClearFileList(FileListView& list, MainWindowView& window) {
  if (!window.AskYesNo(kClearListQuestion)) return;
  list.DeleteAllEntries();
  UpdateControls(list, window);
}

// Each entry is deselected before its run, so it ends deselected whatever the run
// gives; a failed run does not stop the batch.
void ConvertSelectedFiles(FileListView& list, MainWindowView& window) {
  const std::vector<int> positions = list.SelectedPositions(kMaxSelectedPositions);
  for (const int position : positions) {
    const std::filesystem::path path = list.EntryPath(position);
    list.SetSelected(position, false);
    ConvertFile(path);
  }
  UpdateControls(list, window);
}

void UpdateControls(const FileListView& list, MainWindowView& window) {
  const ControlStates states = ComputeControlStates(list.EntryCount(), list.SelectedCount());
  window.EnableControl(kSelectAllId, states.select_all);
  window.EnableControl(kSelectNoneId, states.select_none);
  window.EnableControl(kRemoveId, states.remove);
  window.EnableControl(kClearListId, states.clear_list);
  window.EnableControl(kConvertButtonId, states.convert);
  window.EnableMenuItem(kConvertMenuCommand, states.convert);
}

}  // namespace opalwing::shell
