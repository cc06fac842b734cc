// The Linux desktop program: one window, run until it is closed. The file names it is
// started with (a file manager's "Open with", a double-click on a .syx file) join the
// list as Open adds chosen files.
#include <QApplication>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/state_folder.h"
#include "reporting/session.h"
#include "shell/qt/display_opening.h"
#include "shell/qt/main_window.h"
#include "shell/qt/program_options.h"

namespace {

// We chose the standard descriptors as the sign of a start from a terminal: a desktop
// launcher (GNOME, KDE, xdg-open) leaves the program no terminal while keeping
// Exec=opalwing %F as it is. There the working folder is the home folder, so the log
// goes to the state folder instead; it stays in the working folder where it cannot be
// made.
opalwing::platform::HeldFolder ChooseLogFolder() {
  if (opalwing::platform::StartedFromTerminal()) return {};
  return opalwing::platform::MakeStateFolder("opalwing").value_or(opalwing::platform::HeldFolder());
}

// Qt has taken its own options out of argv; the rest are file names, kept as bytes so
// that a name that is not valid UTF-8 still opens. The first "--" only ends the
// options.
std::vector<std::filesystem::path> NamedFiles(int argc, char** argv) {
  std::vector<std::filesystem::path> named;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    if (!options_done && std::string_view(argv[i]) == "--") {
      options_done = true;
      continue;
    }
    named.emplace_back(argv[i]);
  }
  return named;
}

// A named file that is the log's file is never replaced by the log: we chose to list
// it as any other and start without a log, as where the log cannot be made.
opalwing::SessionLog ChooseSessionLog(const std::vector<std::filesystem::path>& named,
                                      const opalwing::platform::HeldFolder& log_folder) {
  for (const std::filesystem::path& path : named) {
    if (opalwing::IsLogFile(path, log_folder)) return opalwing::SessionLog::kNone;
  }
  return opalwing::SessionLog::kMade;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace opalwing::shell::qt;
  opalwing::platform::ReserveStandardDescriptors();
  if (const ProgramRequest request = ReadProgramRequest(argc, argv);
      request != ProgramRequest::kWindow) {
    AnswerProgramRequest(request);
    return 0;
  }
  const auto application = MakeApplicationOnDisplay(argc, argv);
  if (!application) return kExitNoDisplay;
  QApplication::setApplicationName(QStringLiteral("Opalwing"));
  QApplication::setDesktopFileName(QStringLiteral("opalwing"));
  // The window deletes itself when closed, which closes the log; the program then
  // ends with the loop.
  const std::vector<std::filesystem::path> named = NamedFiles(argc, argv);
  const opalwing::platform::HeldFolder log_folder = ChooseLogFolder();
  auto* window = new MainWindow(PickSysexFiles, log_folder, ChooseSessionLog(named, log_folder));
  window->show();
  if (!named.empty()) window->AddFiles(named);
  return QApplication::exec();
}
