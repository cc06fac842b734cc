// What our file writes, on a shared system and in the page alike, refuse to replace at
// an output's name once it is known not to be a link.
#pragma once

#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/file_identity.h"

namespace opalwing::platform {

// A regular file that is not the open input under another name and that someone may
// write; a file without any write bit is left as it is, as Windows leaves a read-only
// file. existing: the entry looked at without following a link; source: the input.
inline bool MayReplaceRegularFile(const struct stat& existing, const InputFile& source) {
  if (!S_ISREG(existing.st_mode)) return false;
  struct stat input {};
  if (::fstat(Descriptor(source.NativeHandle()), &input) == 0 && IsSameFile(input, existing)) {
    return false;
  }
  return (existing.st_mode & 0222) != 0;
}

}  // namespace opalwing::platform
