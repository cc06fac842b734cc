// Named temporaries that a killed or crashed run left in an output folder
// (platform/temporary_name.h): a later run in the same folder removes them, so that they
// never pile up.
#pragma once

#include <string>

namespace opalwing::platform {

// Removes from the folder open as folder_fd (an O_PATH descriptor will do) every
// temporary of ours that a run no longer under way left: one of this machine at once
// when its process is gone (no process has its number, or the one that has it now
// started after the temporary was last written); one whose maker we cannot see
// (another machine sharing the folder, the Windows program under Wine, an earlier form
// of the name) once it has not changed for a minute. Looks at each folder (by its
// path) once a process; a folder that cannot be listed (a drop box) is left as it is.
void RemoveStaleTemporaries(int folder_fd, const std::string& folder_path);

}  // namespace opalwing::platform
