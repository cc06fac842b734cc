#include "reporting/session.h"

#include "reporting/message_sink.h"

namespace opalwing {

Session::Session(OutputPane* pane, const std::filesystem::path& log_folder) {
  OpenLog(log_folder);
  InstallOutputPane(pane);
}

Session::~Session() {
  InstallOutputPane(nullptr);
  CloseLog();
}

}  // namespace opalwing
