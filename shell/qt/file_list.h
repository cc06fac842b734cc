// The file list: full paths kept sorted without regard to case in the user's locale,
// duplicates kept, extended multiple selection. It is the list that the shared list
// commands work on; their changes do not signal a selection change, since each
// command refreshes the controls itself at its end.
#pragma once

#include <QCollator>
#include <QListWidget>
#include <QString>
#include <vector>

#include "shell/common/file_list_view.h"

namespace opalwing::shell::qt {

class FileList : public QListWidget, public FileListView {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);

  int EntryCount() const override;
  int SelectedCount() const override;
  std::vector<int> SelectedPositions(std::size_t limit) const override;
  std::filesystem::path EntryPath(int position) const override;
  void InsertSelected(std::span<const std::filesystem::path> paths) override;
  void SetSelected(int position, bool selected) override;
  void SetRangeSelected(int first, int last, bool selected) override;
  void DeleteEntry(int position) override;
  void DeleteAllEntries() override;

 signals:
  // A left double-click anywhere in the list, after its own click handling.
  void ListDoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Inserts text at its sorted place, after any entries that compare equal.
  QListWidgetItem* InsertSorted(const QString& text);
  void SelectEntries(const std::vector<QListWidgetItem*>& entries);

  QCollator collator_;
};

}  // namespace opalwing::shell::qt
