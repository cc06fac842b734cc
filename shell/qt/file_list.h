// The file list: full paths kept sorted without regard to case in the user's locale,
// duplicates kept, extended multiple selection.
#pragma once

#include <QCollator>
#include <QListWidget>
#include <QString>
#include <vector>

namespace opalwing::shell::qt {

class FileList : public QListWidget {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);

  // Inserts path at its sorted place, after any entries that compare equal, and
  // gives the position it took.
  int InsertSorted(const QString& path);
  // Selects or deselects the entries at positions first to last that exist.
  void SetRangeSelected(int first, int last, bool selected);
  // Selects these entries, leaving every other entry as it is.
  void SelectEntries(const std::vector<QListWidgetItem*>& entries);
  // The positions of the selected entries, ascending, at most limit of them.
  std::vector<int> SelectedPositions(std::size_t limit) const;
  int SelectedCount() const;

 signals:
  // A left double-click anywhere in the list, after its own click handling.
  void ListDoubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCollator collator_;
};

}  // namespace opalwing::shell::qt
