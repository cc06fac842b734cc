// Preloaded (LD_PRELOAD) into the installed desktop program by the package check: once
// the main window shows, it is closed as its close box would close it, so that the
// check sees the program end by itself. The program carries no hook for this; Qt
// runs the start-up function of any loaded library when the application is made.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPollMs = 50;

void CloseMainWindowOnceShown() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == QStringLiteral("Opalwing")) {
      window->close();
      return;
    }
  }
  QTimer::singleShot(kPollMs, CloseMainWindowOnceShown);
}

void ScheduleClose() { QTimer::singleShot(kPollMs, CloseMainWindowOnceShown); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ScheduleClose)
