// The About box: modal, owned by the main window, holding no state.
#pragma once

class QWidget;

namespace opalwing::shell::qt {

// Shows the box, owned by client_area's window, at the top left of client_area until
// it is closed through OK, Enter, Esc or its close box.
void ShowAboutBox(QWidget* client_area);

}  // namespace opalwing::shell::qt
