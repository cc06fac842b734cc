// The unnamed temporary file (O_TMPFILE) that a whole-file write fills before naming
// it. It lives in a file of its own so that a test build can link a stand-in that
// refuses it, as a file system without O_TMPFILE does (tests/support/named_temporaries),
// and so try the named path on any file system.
#pragma once

#include <sys/types.h>

namespace opalwing::platform {

// A new unnamed file in the folder open as folder_fd, open for writing with mode; -1
// (with errno) where it cannot be had, the file system lacking unnamed files included.
int OpenUnnamedTemporary(int folder_fd, mode_t mode);

}  // namespace opalwing::platform
