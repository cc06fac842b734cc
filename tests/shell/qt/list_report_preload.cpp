// Preloaded (LD_PRELOAD) into the desktop program by the test of the file names it is
// started with: once the main window shows, it drops the files that OPALWING_DROP_FILES
// names (one a line, when set) onto the control that OPALWING_DROP_ON names, as the
// window system delivers a drop, then writes the list as it stands to the file that
// OPALWING_LIST_REPORT names ("* " before a selected entry, "  " before any other),
// presses Convert, adds the output pane's text after a "--- pane" line, and closes the
// window. The program carries no hook for this; Qt runs the start-up
// function of any loaded library when the application is made.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPollMs = 50;

QByteArray ListReport(const QListWidget& list) {
  QByteArray report;
  for (int row = 0; row < list.count(); ++row) {
    report += list.item(row)->isSelected() ? "* " : "  ";
    report += list.item(row)->text().toUtf8() + '\n';
  }
  return report;
}

void DropNamedFiles(QWidget* window) {
  const QString names = qEnvironmentVariable("OPALWING_DROP_FILES");
  if (names.isEmpty()) return;
  QList<QUrl> urls;
  for (const QString& name : names.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    urls << QUrl::fromLocalFile(name);
  }
  QMimeData data;
  data.setUrls(urls);
  auto* target = window->findChild<QWidget*>(qEnvironmentVariable("OPALWING_DROP_ON"));
  if (target == nullptr) return;
  const QPoint at = target->mapTo(window, target->rect().center());
  const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->windowHandle(), &enter);
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->windowHandle(), &drop);
  QCoreApplication::processEvents();  // the window adds the files once the drop is over
}

void ReportAndConvert(QWidget* window) {
  auto* list = window->findChild<QListWidget*>(QStringLiteral("fileList"));
  auto* convert = window->findChild<QPushButton*>(QStringLiteral("convertButton"));
  auto* pane = window->findChild<QPlainTextEdit*>(QStringLiteral("outputPane"));
  QByteArray report = ListReport(*list);
  convert->click();  // the command runs to its end inside the click
  report += "--- pane\n" + pane->toPlainText().toUtf8();
  QFile file(qEnvironmentVariable("OPALWING_LIST_REPORT"));
  if (file.open(QIODevice::WriteOnly)) file.write(report);
}

void ReportOnceShown() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == QStringLiteral("Opalwing")) {
      DropNamedFiles(window);
      ReportAndConvert(window);
      window->close();
      return;
    }
  }
  QTimer::singleShot(kPollMs, ReportOnceShown);
}

void ScheduleReport() { QTimer::singleShot(kPollMs, ReportOnceShown); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ScheduleReport)
