// The file-open dialog behind Open: the system's, asked for several files of the two
// types.
#pragma once

#include <shobjidl.h>

#include <filesystem>
#include <vector>

namespace opalwing::shell {

// Shows the dialog without an owner, so the main window stays usable meanwhile, and
// gives the full paths of the chosen files in the dialog's order (none when it was
// cancelled or could not be made). An item without a file-system path is skipped.
std::vector<std::filesystem::path> ChooseSysexFiles();

// A new dialog; a failure result leaves *dialog null. The program links the system's
// (system_file_dialog.cpp); the window tests link a stand-in of their own in its
// place, so nothing a user runs carries a way to replace it.
HRESULT CreateFileOpenDialog(IFileOpenDialog** dialog);

}  // namespace opalwing::shell
