// The Linux desktop program: one window, run until it is closed.
#include <QApplication>

#include "platform/platform.h"
#include "shell/qt/main_window.h"

int main(int argc, char* argv[]) {
  opalwing::platform::ReserveStandardDescriptors();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Opalwing"));
  QApplication::setDesktopFileName(QStringLiteral("opalwing"));
  // The window deletes itself when closed, which closes the log; the program then
  // ends with the loop.
  auto* window = new opalwing::shell::qt::MainWindow();
  window->show();
  return QApplication::exec();
}
