// Files dropped onto the main window, wherever they land on it (list, pane, buttons):
// they join the list as files named on the command line do. Only files on this
// computer are taken; a drop without one is refused, and the pointer says so.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "shell/qt/main_window.h"

namespace opalwing::shell::qt {
namespace {

std::vector<std::filesystem::path> LocalFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> paths;
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    // Local 8-bit bytes, so that a name that is not valid UTF-8 still opens.
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
      paths.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
  }
  return paths;
}

}  // namespace

// Entering and moving over the window are answered alike.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalFiles(event->mimeData()).empty()) {
    event->ignore();
  } else {
    event->acceptProposedAction();
  }
}

// The files are added once the drop has finished, from the event loop, so that the
// busy command does not run inside the drag and drop exchange with the source.
void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::filesystem::path> paths = LocalFiles(event->mimeData());
  if (paths.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  QTimer::singleShot(0, this, [this, paths = std::move(paths)] { AddFiles(paths); });
}

}  // namespace opalwing::shell::qt
