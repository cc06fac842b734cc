#include "shell/qt/file_list.h"

#include <QFile>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace opalwing::shell::qt {

FileList::FileList(QWidget* parent) : QListWidget(parent), collator_(QLocale()) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Paths wider than the list can be scrolled into view instead of being cut off.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Every entry is measured, so the horizontal extent follows the widest path
  // whatever the order in which the paths came.
  setUniformItemSizes(false);
}

int FileList::EntryCount() const { return count(); }

int FileList::SelectedCount() const {
  return static_cast<int>(selectionModel()->selectedRows().size());
}

std::vector<int> FileList::SelectedPositions(std::size_t limit) const {
  std::vector<int> positions;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    positions.push_back(index.row());
  }
  std::sort(positions.begin(), positions.end());
  if (positions.size() > limit) positions.resize(limit);
  return positions;
}

// Local 8-bit bytes, so that a name that is not valid UTF-8 still opens.
std::filesystem::path FileList::EntryPath(int position) const {
  return std::filesystem::path(QFile::encodeName(item(position)->text()).toStdString());
}

void FileList::InsertSelected(std::span<const std::filesystem::path> paths) {
  const QSignalBlocker quiet(this);
  std::vector<QListWidgetItem*> added;
  for (const std::filesystem::path& path : paths) {
    added.push_back(InsertSorted(QFile::decodeName(QByteArray::fromStdString(path.native()))));
  }
  SelectEntries(added);
}

void FileList::SetSelected(int position, bool selected) {
  const QSignalBlocker quiet(this);
  item(position)->setSelected(selected);
}

void FileList::SetRangeSelected(int first, int last, bool selected) {
  last = std::min(last, count() - 1);
  if (first > last) return;
  const QSignalBlocker quiet(this);
  const QItemSelection range(model()->index(first, 0), model()->index(last, 0));
  selectionModel()->select(range, selected ? QItemSelectionModel::Select
                                           : QItemSelectionModel::Deselect);
}

void FileList::DeleteEntry(int position) {
  const QSignalBlocker quiet(this);
  delete takeItem(position);
}

void FileList::DeleteAllEntries() {
  const QSignalBlocker quiet(this);
  clear();
}

QListWidgetItem* FileList::InsertSorted(const QString& text) {
  int low = 0;
  int high = count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (collator_.compare(text, item(middle)->text()) < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  insertItem(low, text);
  return item(low);
}

// One selection of merged runs: selecting entries one by one leaves the selection
// model a range per entry, and every later insertion then shifts them all.
void FileList::SelectEntries(const std::vector<QListWidgetItem*>& entries) {
  std::vector<int> rows;
  for (QListWidgetItem* entry : entries) rows.push_back(row(entry));
  std::sort(rows.begin(), rows.end());
  QItemSelection runs;
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t last = first;
    while (last + 1 < rows.size() && rows[last + 1] <= rows[last] + 1) ++last;
    runs.select(model()->index(rows[first], 0), model()->index(rows[last], 0));
    first = last + 1;
  }
  selectionModel()->select(runs, QItemSelectionModel::Select);
}

// A right-click leaves the selection as it is, as in the Windows list box.
void FileList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
}

void FileList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit ListDoubleClicked();
}

// The list takes no keyboard shortcut of its own beyond moving and extending the
// selection: select-all belongs to the "Select All" button.
void FileList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    event->ignore();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace opalwing::shell::qt
