// Clicks and keys given while a command ran (the wait cursor showing) are not acted
// on afterwards: the window takes no input while a command runs.
#pragma once

#include <windows.h>

namespace opalwing::shell {

// Removes the keyboard and mouse messages waiting for the window or its controls,
// and ends a mouse capture that a removed button release would have ended.
void DiscardQueuedInput(HWND window);

}  // namespace opalwing::shell
