// Widgets made from a dialog description of shell/common, in its order, which is
// also the Tab order. Each role becomes a widget of its own: a button a QPushButton
// (the default button Qt's default one), a label a plain-text QLabel, the program
// icon a QLabel holding it, the file list a FileList and the output pane an
// OutputPaneView, which give their roles' behaviour themselves.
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
