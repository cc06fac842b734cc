// Input that the user gave while a command ran (clicks and keys that waited in the
// queue behind it), let go unanswered when the command ends.
#pragma once

namespace opalwing::shell::qt {

// Delivers everything the window system has queued so far, the user's input to any
// widget (and to any shortcut) dropped on the way; everything else (painting, the
// close box) is delivered as usual.
void DiscardPendingInput();

}  // namespace opalwing::shell::qt
