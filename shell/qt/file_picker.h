// The file-open dialog behind the Open command. Tests hand the window a picker of
// their own that gives chosen paths without showing a dialog.
#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace opalwing::shell::qt {

// Gives the full paths of the chosen files, in the dialog's order, or none when
// the dialog was cancelled.
using FilePicker = std::function<QStringList()>;

// The name filters the dialog offers, in order: "Sysex Files", then "All Files".
QStringList SysexFileFilters();

// The system's open dialog with multiple selection; "Sysex Files" is in force first.
QStringList PickSysexFiles();

}  // namespace opalwing::shell::qt
