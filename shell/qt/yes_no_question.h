// The two confirmations of the main window: Yes and No with a question icon.
#pragma once

class QWidget;

namespace opalwing::shell::qt {

// True when the user answered Yes; any other way out of the box counts as No.
bool AskYesNo(QWidget* owner, const char* caption, const char* question);

}  // namespace opalwing::shell::qt
