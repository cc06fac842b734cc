// The file list's routines of more than one step: Open, Remove, the batch
// conversion and the control refresh.
#pragma once

#include <shobjidl.h>
#include <windows.h>

namespace opalwing::shell {

// Empties the output pane, lets the user pick files with the file-open dialog and
// adds each, selected, at its sorted place. Ends with UpdateControls.
void OpenFiles(HWND main_window);

// Adds every item of the dialog's result array (several files were chosen).
void AddDialogResults(IFileOpenDialog& dialog);

// Asks, then removes the selected entries (at most kMaxSelectedPositions of them).
// Ends with UpdateControls.
void RemoveSelectedFiles();

// Converts the selected entries in list order, deselecting each just before its
// conversion (at most kMaxSelectedPositions of them). Ends with UpdateControls.
void ConvertSelectedFiles();

// Enables the list buttons and the "Convert" menu item from the list's counts.
void UpdateControls();

}  // namespace opalwing::shell
