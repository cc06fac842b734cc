// What the list commands need of a front end: its file list, and the rest of its
// main window (the file dialog, the two questions, the output pane, the enabling of
// the buttons and menu items). Each front end implements both in a small file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "shell/common/shell_texts.h"

namespace opalwing::shell {

// Entries are full paths, kept in the list's own sorted order; the same path may
// stand twice.
class FileListView {
 public:
  virtual ~FileListView() = default;

  virtual int EntryCount() const = 0;
  virtual int SelectedCount() const = 0;
  // The positions of the selected entries, ascending, at most limit of them.
  virtual std::vector<int> SelectedPositions(std::size_t limit) const = 0;
  virtual std::filesystem::path EntryPath(int position) const = 0;
  // The entry as a conversion's messages name it: its path, unless the list keeps
  // its files under folders of its own making.
  virtual std::filesystem::path EntryShownName(int position) const { return EntryPath(position); }

  // Each path at its sorted place, selected; every other entry keeps its selection.
  // An entry that the list cannot take is left out.
  virtual void InsertSelected(std::span<const std::filesystem::path> paths) = 0;
  virtual void SetSelected(int position, bool selected) = 0;
  // Positions first to last that exist; the rest of the range is ignored.
  virtual void SetRangeSelected(int first, int last, bool selected) = 0;
  virtual void DeleteEntry(int position) = 0;
  virtual void DeleteAllEntries() = 0;
};

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // The file-open dialog: the chosen files' full paths in the dialog's order, or
  // none when it was cancelled.
  virtual std::vector<std::filesystem::path> ChooseFiles() = 0;
  // Yes and No with a question icon, owned by the main window; true on Yes.
  virtual bool AskYesNo(const YesNoQuestion& question) = 0;
  virtual void ClearOutputPane() = 0;
  virtual void EnableControl(int control_id, bool enabled) = 0;
  virtual void EnableMenuItem(int command, bool enabled) = 0;
  virtual bool ControlHasFocus(int control_id) const = 0;
  // Moves the focus to the next enabled control in tab order.
  virtual void FocusNextControl() = 0;

  // A command that may take long runs between these two: the cursor shows that the
  // window is busy, and the list and the pane hold their repaints and scrolling
  // until the end, when each is brought up to date once.
  virtual void BeginBusyCommand() = 0;
  virtual void EndBusyCommand() = 0;
};

}  // namespace opalwing::shell
