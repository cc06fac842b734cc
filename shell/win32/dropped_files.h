// The files of a drop onto the main window (WM_DROPFILES).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <vector>

namespace opalwing::shell {

// The dropped files' full paths in the order the drop gives them; frees the drop.
std::vector<std::filesystem::path> TakeDroppedFiles(HDROP drop);

}  // namespace opalwing::shell
