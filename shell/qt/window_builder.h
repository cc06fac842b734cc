// Widgets made from a dialog description of shell/common, in its order, which is
// also the Tab order.
#pragma once

#include <map>

#include "shell/common/window_layout.h"

class QWidget;

namespace opalwing::shell::qt {

class DialogUnits;

// Every control of the dialog as a child of client_area, by control id.
std::map<int, QWidget*> AddDialogControls(QWidget* client_area, const DialogUnits& units,
                                          const DialogDescription& dialog);

}  // namespace opalwing::shell::qt
