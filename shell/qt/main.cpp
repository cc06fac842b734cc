// The Linux desktop program: one window, run until it is closed. The file names it is
// started with (a file manager's "Open with", a double-click on a .syx file) join the
// list as Open adds chosen files.
#include <QApplication>
#include <filesystem>
#include <vector>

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
  // Qt has taken its own options out of argv; the rest are file names, kept as bytes
  // so that a name that is not valid UTF-8 still opens.
  const std::vector<std::filesystem::path> named(argv + 1, argv + argc);
  if (!named.empty()) window->AddFiles(named);
  return QApplication::exec();
}
