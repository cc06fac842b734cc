// Where a desktop program keeps what it leaves behind for the user (its log): the
// XDG state folder. POSIX only; the Windows program keeps its working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace opalwing::platform {

// True when any of the standard descriptors (0, 1, 2) is a terminal. A desktop's
// launcher (a menu, a file manager, xdg-open from a service) hands none over; a
// shell hands over its terminal, even when one of the three is redirected.
bool StartedFromTerminal();

// The folder `name` in the user's state folder ($XDG_STATE_HOME, or
// ~/.local/state when that is unset, empty or relative), made mode 0700 when missing,
// as are the missing folders above it, and held open as it was checked. Nothing when
// there is no home to start from, a folder cannot be made, or what stands at `name` is
// not a folder of this user (a symbolic link planted there included: it is never
// followed).
std::optional<HeldFolder> MakeStateFolder(std::string_view name);

}  // namespace opalwing::platform
