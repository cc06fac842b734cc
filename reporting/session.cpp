#include "reporting/session.h"

#include <stdexcept>

#include "reporting/message_sink.h"

namespace opalwing {
namespace {

bool session_open = false;

}  // namespace

bool IsLogFile(const std::filesystem::path& path, const platform::HeldFolder& log_folder) {
  return platform::IsFileAtName(path, log_folder, kLogFileName);
}

Session::Session(OutputPane* pane, const platform::HeldFolder& log_folder, SessionLog log) {
  // A second one would take over the log and the pane and leave the first one's log
  // without its closing entry.
  if (session_open) throw std::logic_error("a second Session while one is open");
  session_open = true;
  if (log == SessionLog::kMade) OpenLog(log_folder);
  InstallOutputPane(pane);
}

Session::~Session() {
  InstallOutputPane(nullptr);
  CloseLog();
  session_open = false;
}

}  // namespace opalwing
