// What the POSIX files of this layer share, the page's among them (platform/web names
// them in CMake): a handle as the POSIX calls take it, a file's identity, what an
// output may replace, and the sweep of temporaries left behind.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/owned_handle.h"
#include "platform/platform.h"

namespace opalwing::platform {

inline int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }
inline int Descriptor(const OwnedHandle& handle) { return Descriptor(handle.Get()); }

// Whether two stat results are one file.
inline bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What our file writes, on a shared system and in the page alike, refuse to replace at
// an output's name once it is known not to be a link: only a regular file that is not
// the open input under another name and that someone may write; a file without any
// write bit is left as it is, as Windows leaves a read-only file. existing: the entry
// looked at without following a link; source: the input.
inline bool MayReplaceRegularFile(const struct stat& existing, const InputFile& source) {
  if (!S_ISREG(existing.st_mode)) return false;
  struct stat input {};
  if (::fstat(Descriptor(source.NativeHandle()), &input) == 0 && IsSameFile(input, existing)) {
    return false;
  }
  return (existing.st_mode & 0222) != 0;
}

// Named temporaries that a killed or crashed run left in an output folder
// (platform/temporary_name.h): a later run in the same folder removes them, so that they
// never pile up. The page's in-memory file system goes with its page, so it has none.
//
// Removes from the folder open as folder_fd (an O_PATH descriptor will do) every
// temporary of ours that a run no longer under way left: one of this machine at once
// when its process is gone (no process has its number, or the one that has it now
// started after the temporary was last written); one whose maker we cannot see
// (another machine sharing the folder, the Windows program under Wine, an earlier form
// of the name) once it has not changed for a minute. Looks at each folder (by its
// path) once a process; a folder that cannot be listed (a drop box) is left as it is.
void RemoveStaleTemporaries(int folder_fd, const std::string& folder_path);

}  // namespace opalwing::platform
