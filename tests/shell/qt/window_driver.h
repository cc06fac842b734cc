// Drives the real main window in a scratch working folder: a picker that hands over
// chosen paths in place of the file dialog, a person who answers the questions, and
// readers for what the window shows and the log holds.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "shell/qt/file_list.h"
#include "shell/qt/main_window.h"
#include "shell/qt/output_pane_view.h"

namespace opalwing::shell::qt::testing {

struct SeenQuestion {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool asked = false;
};

class WindowDriver {
 public:
  // Makes a scratch folder the working directory (where the log goes) and opens the
  // window in it.
  WindowDriver();
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  MainWindow* Window() const { return window_; }
  bool WindowAlive() const { return !window_.isNull(); }
  bool Exposed() const { return exposed_; }
  QString Folder() const { return folder_.path(); }
  QString PathInFolder(const QString& name) const { return folder_.filePath(name); }

  FileList* List() const;
  OutputPaneView* Pane() const;
  QPushButton* Button(const char* name) const;
  QAction* Action(const char* name) const;

  // Runs File > Open with these paths given by the dialog, in this order.
  void Open(const QStringList& paths);
  // The next question box is answered by clicking this button; returns what it showed.
  void AnswerNextQuestionWith(QMessageBox::StandardButton answer);
  const SeenQuestion& LastQuestion() const { return question_; }

  void Click(const char* button_name) const;
  // Selects exactly these positions, as a click and Ctrl+clicks would.
  void ClickRows(const std::vector<int>& rows) const;
  QStringList Entries() const;
  std::vector<int> SelectedRows() const;
  QString PaneText() const;
  QByteArray LogBytes() const;

 private:
  QTemporaryDir folder_;
  QString previous_directory_;
  QStringList chosen_;
  SeenQuestion question_;
  bool exposed_ = false;
  QPointer<MainWindow> window_;
};

// A 4-operator single voice message (format 3, 101 bytes) named "SELFMADE".
QByteArray SingleVoiceDump();
void WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace opalwing::shell::qt::testing
