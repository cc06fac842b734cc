/*
 * Runs a real main window inside a folder of its own, so that tests can work it as a user would
 * and read back what it shows. The constructor makes that folder the current directory, then shows
 * and activates the window; the destructor undoes both. Controls are looked up by object name at
 * each call, so the window must still exist when they are used. The files that Open() offers reach
 * the window through chosen_.
 */
#include "tests/shell/qt/window_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidgetItem>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "tests/support/sysex_builders.h"

namespace opalwing::shell::qt::testing {

WindowDriver::WindowDriver() : previous_directory_(QDir::currentPath()) {
  QDir::setCurrent(folder_.path());
  // The window calls this when it wants files to open, so it gets what chosen_ holds at that
  // moment.
  window_ = new MainWindow([this] { return chosen_; });
  window_->show();
  QApplication::setActiveWindow(window_);
  exposed_ = QTest::qWaitForWindowExposed(window_);
}

WindowDriver::~WindowDriver() {
  // The window goes first, so that whatever it still does while closing happens in the test's
  // folder.
  delete window_.data();
  QDir::setCurrent(previous_directory_);
}

FileList* WindowDriver::List() const {
  return window_->findChild<FileList*>(QStringLiteral("fileList"));
}

OutputPaneView* WindowDriver::Pane() const {
  return window_->findChild<OutputPaneView*>(QStringLiteral("outputPane"));
}

QPushButton* WindowDriver::Button(const char* name) const {
  return window_->findChild<QPushButton*>(QString::fromUtf8(name));
}

QAction* WindowDriver::Action(const char* name) const {
  return window_->findChild<QAction*>(QString::fromUtf8(name));
}

void WindowDriver::Open(const QStringList& paths) {
  chosen_ = paths;
  Action("openAction")->trigger();
  // Emptied again so that a later Open command is not given the same files.
  chosen_.clear();
}

void WindowDriver::AnswerNextQuestionWith(QMessageBox::StandardButton answer) {
  question_ = SeenQuestion{};
  // Has to be queued before the step that opens the box, since it runs in the box's event loop.
  // With no box open, question_ stays as reset above.
  QTimer::singleShot(0, [this, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    question_ = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), true};
    QTest::mouseClick(box->button(answer), Qt::LeftButton);
  });
}

void WindowDriver::Click(const char* button_name) const {
  QTest::mouseClick(Button(button_name), Qt::LeftButton);
}

void WindowDriver::ClickRows(const std::vector<int>& rows) const {
  FileList* list = List();
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  for (const int row : rows) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
    // The first click replaces the selection; later ones hold Ctrl and add to it, so {0, 2} ends
    // with both rows selected.
    modifiers = Qt::ControlModifier;
  }
}

QStringList WindowDriver::Entries() const {
  QStringList texts;
  for (int row = 0; row < List()->count(); ++row) texts << List()->item(row)->text();
  return texts;
}

std::vector<int> WindowDriver::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < List()->count(); ++row) {
    if (List()->item(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

QString WindowDriver::PaneText() const { return Pane()->toPlainText(); }

QByteArray WindowDriver::LogBytes() const {
  QFile log(PathInFolder(QStringLiteral("Opalwing.log")));
  if (!log.open(QIODevice::ReadOnly)) return {};
  return log.readAll();
}

QByteArray SingleVoiceDump() {
  const auto message = opalwing::testing::MakeSingleVoiceMessage("SELFMADE");
  return QByteArray(reinterpret_cast<const char*>(message.data()),
                    static_cast<qsizetype>(message.size()));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace opalwing::shell::qt::testing
