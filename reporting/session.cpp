#include "reporting/session.h"

#include "reporting/message_sink.h"

namespace opalwing {

Session::Session(OutputPane* pane) {
  OpenLog();
  InstallOutputPane(pane);
}

Session::~Session() {
  InstallOutputPane(nullptr);
  CloseLog();
}

}  // namespace opalwing
