// Files dropped onto the main window, wherever they land, join the list as files named
// on the command line do: selected at their sorted places, the pane emptied. A drop
// without a file on this computer is refused and changes nothing.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <vector>

#include "reporting/message_sink.h"
#include "tests/shell/qt/window_test.h"

using opalwing::shell::qt::testing::WindowTest;

namespace {

constexpr Qt::DropActions kOfferedActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct DropOutcome {
  bool entered = false;
  bool dropped = false;
};

// Delivered to the window as the window system delivers a drag over it and a drop at
// the centre of `target`, so that Qt itself picks the widget that takes it.
DropOutcome DropOn(QWidget* window, QWidget* target, const QMimeData& data) {
  QWindow* handle = window->windowHandle();
  const QPoint at = target->mapTo(window, target->rect().center());
  DropOutcome outcome;
  QDragEnterEvent enter(at, kOfferedActions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &enter);
  outcome.entered = enter.isAccepted();
  if (!outcome.entered) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(handle, &leave);
    return outcome;
  }
  QDragMoveEvent move(at, kOfferedActions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &move);
  QDropEvent drop(QPointF(at), kOfferedActions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &drop);
  outcome.dropped = drop.isAccepted();
  QCoreApplication::processEvents();  // the files join the list once the drop is over
  return outcome;
}

}  // namespace

class DroppedFilesTest : public WindowTest {
  Q_OBJECT

 private slots:
  void filesJoinTheListAsNamedOnes_data();
  void filesJoinTheListAsNamedOnes();

};

void DroppedFilesTest::filesJoinTheListAsNamedOnes_data() {
  QTest::addColumn<QString>("target");  // empty: named on the command line
  QTest::addColumn<QStringList>("urls");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<std::vector<int>>("selected");
  const QStringList files = {"file:///d/zulu.syx", "file:///d/fl%C3%B6te%20bank.syx",
                             "file:///d/alpha.syx"};
  const QStringList added = {"/d/alpha.syx", "/d/fl\u00F6te bank.syx", "/d/middle.syx",
                             "/d/zulu.syx"};
  const std::vector<int> new_rows = {0, 1, 3};
  QTest::newRow("named on the command line") << "" << files << added << new_rows;
  QTest::newRow("dropped on the list") << "fileList" << files << added << new_rows;
  QTest::newRow("dropped on the output pane") << "outputPane" << files << added << new_rows;
  QTest::newRow("dropped on a grayed button") << "convertButton" << files << added << new_rows;
  QTest::newRow("dropped on a button") << "clearOutputButton" << files << added << new_rows;
  QTest::newRow("dropped on the window between controls")
      << "clientArea" << files << added << new_rows;
  QTest::newRow("web addresses among files are left out")
      << "fileList" << QStringList({"https://example.org/web.syx", "file:///d/alpha.syx"})
      << QStringList({"/d/alpha.syx", "/d/middle.syx"}) << std::vector<int>({0});
  QTest::newRow("a drop of web addresses alone is refused")
      << "fileList" << QStringList({"https://example.org/web.syx"})
      << QStringList({"/d/middle.syx"}) << std::vector<int>();
}

// The list holds /d/middle.syx, not selected, and the pane a message, before the drop.
void DroppedFilesTest::filesJoinTheListAsNamedOnes() {
  QFETCH(QString, target);
  QFETCH(QStringList, urls);
  QFETCH(QStringList, entries);
  QFETCH(std::vector<int>, selected);
  driver_->Open({"/d/middle.syx"});
  driver_->Click("selectNoneButton");
  opalwing::OutputMessage("before\r\n");
  std::vector<std::filesystem::path> paths;
  QList<QUrl> dropped;
  for (const QString& url : urls) {
    dropped << QUrl(url);
    if (dropped.last().isLocalFile()) {
      paths.emplace_back(dropped.last().toLocalFile().toStdString());
    }
  }
  if (target.isEmpty()) {
    driver_->Window()->AddFiles(paths);
  } else {
    auto* widget = driver_->Window()->findChild<QWidget*>(target);
    QVERIFY2(widget != nullptr, qPrintable(target));
    QMimeData data;
    data.setUrls(dropped);
    const DropOutcome outcome = DropOn(driver_->Window(), widget, data);
    QCOMPARE(outcome.entered, !paths.empty());
    QCOMPARE(outcome.dropped, !paths.empty());
  }
  QCOMPARE(driver_->Entries(), entries);
  QCOMPARE(driver_->SelectedRows(), selected);
  QCOMPARE(driver_->PaneText(), paths.empty() ? QStringLiteral("before\n") : QString());
  QCOMPARE(driver_->Button("removeButton")->isEnabled(), !paths.empty());
}

QTEST_MAIN(DroppedFilesTest)
#include "dropped_files_test.moc"
