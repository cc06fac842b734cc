// Where OpenFiles gets its file-open dialog. The program always uses the system's
// (CLSID_FileOpenDialog); a test may put a dialog of its own in its place, the one
// seam between the tests and the real window code.
#pragma once

#include <shobjidl.h>

namespace opalwing::shell {

using FileOpenDialogFactory = HRESULT (*)(IFileOpenDialog** dialog);

// A new dialog, from the factory in force; a failure result leaves *dialog null.
HRESULT CreateFileOpenDialog(IFileOpenDialog** dialog);

// For tests only: nullptr restores the system's dialog.
void ReplaceFileOpenDialogForTesting(FileOpenDialogFactory factory);

}  // namespace opalwing::shell
