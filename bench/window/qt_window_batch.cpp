// Times the real Qt main window converting COUNT files against opalwing-cli on the
// same files in the same run: COUNT 4-operator banks, then COUNT DX7 banks (listed,
// the most messages per file). For each kind the best of ROUNDS runs of each is kept;
// the window's time runs from the Convert click to the end of the batch. The Open that
// puts the COUNT files in the list is timed too, from the moment the dialog hands
// them over to the window answering again. The window keeps its log where a start
// from the desktop puts it, the state folder ($XDG_STATE_HOME/opalwing, a folder of the
// run's own here); the CLI, as from a terminal, in the working folder.
//   scripts/bench-window [COUNT] [ROUNDS]   (on a real X display that it starts)
//   opalwing-qt-window-batch CLI [COUNT] [ROUNDS]
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/posix/state_folder.h"
#include "shell/qt/main_window.h"
#include "tests/support/sysex_builders.h"

namespace {

using opalwing::testing::Bytes;

// A DX7 bank whose 32 voices are listed in full.
Bytes MakeDx7Bank() {
  std::vector<std::uint8_t> data(4096);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 32);
  return opalwing::testing::FrameMessage(0, 9, data);
}

QStringList WriteFiles(const QString& folder, const Bytes& dump, int count) {
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path = QStringLiteral("%1/Bank%2.syx").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(dump.data()), static_cast<qint64>(dump.size()));
    paths << path;
  }
  return paths;
}

void RemoveOutputs(const QString& folder) {
  QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("DX9_*")}, QDir::Files)) {
    dir.remove(name);
  }
}

double TimeCliMs(const QString& cli, const QStringList& paths) {
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  process.start(cli, paths);
  process.waitForFinished(-1);
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double ElapsedMs(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct WindowTimes {
  double open_ms = 0;
  double convert_ms = 0;
};

WindowTimes TimeWindowMs(const QStringList& paths, const opalwing::platform::HeldFolder& log_folder) {
  WindowTimes times;
  QElapsedTimer timer;
  // The picker stands for the dialog: the clock starts as it hands the files over.
  auto* window = new opalwing::shell::qt::MainWindow(
      [&paths, &timer] {
        timer.start();
        return paths;
      },
      log_folder);
  window->show();
  QApplication::processEvents();
  window->findChild<QAction*>(QStringLiteral("openAction"))->trigger();
  QApplication::processEvents();  // what the insertion left to paint
  times.open_ms = ElapsedMs(timer);
  auto* convert = window->findChild<QAbstractButton*>(QStringLiteral("convertButton"));
  timer.start();
  convert->click();
  QApplication::processEvents();  // what the batch left to paint
  times.convert_ms = ElapsedMs(timer);
  delete window;
  return times;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: opalwing-qt-window-batch CLI [COUNT] [ROUNDS]\n", stderr);
    return 2;
  }
  // Taken whole before the working folder changes.
  const QString cli = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const int count = argc > 2 ? std::atoi(argv[2]) : 1024;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  QTemporaryDir work;
  QDir::setCurrent(work.path());  // where the CLI's log goes
  qputenv("XDG_STATE_HOME", work.filePath(QStringLiteral("state")).toLocal8Bit());
  const opalwing::platform::HeldFolder log_folder =
      opalwing::platform::MakeStateFolder("opalwing").value_or(opalwing::platform::HeldFolder());
  struct Kind {
    const char* name;
    Bytes dump;
  };
  const Kind kinds[] = {{"4-operator banks", opalwing::testing::MakeBankMessage()},
                        {"DX7 banks (listed)", MakeDx7Bank()}};
  std::printf("%d files a batch, best of %d rounds, on %s\n", count, rounds,
              qPrintable(QApplication::platformName()));
  for (const Kind& kind : kinds) {
    const QString folder = work.filePath(QString::fromUtf8(kind.name).left(3));
    QDir().mkpath(folder);
    const QStringList paths = WriteFiles(folder, kind.dump, count);
    double best_cli = 1e300;
    WindowTimes best_window{1e300, 1e300};
    for (int round = 0; round < rounds; ++round) {
      RemoveOutputs(folder);
      best_cli = std::min(best_cli, TimeCliMs(cli, paths));
      RemoveOutputs(folder);
      const WindowTimes times = TimeWindowMs(paths, log_folder);
      best_window.open_ms = std::min(best_window.open_ms, times.open_ms);
      best_window.convert_ms = std::min(best_window.convert_ms, times.convert_ms);
    }
    std::printf("%-20s opalwing-cli %8.0f ms   window %8.0f ms   ratio %.2f\n", kind.name,
                best_cli, best_window.convert_ms, best_window.convert_ms / best_cli);
    std::printf("%-20s Open of %d files in the window %8.1f ms\n", kind.name, count,
                best_window.open_ms);
  }
  return 0;
}
