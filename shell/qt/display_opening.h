// The display the window needs, found out before and while the application is made:
// without one, the program says so in one line and ends with status 1 instead of
// Qt's abort.
#pragma once

#include <QApplication>
#include <memory>

namespace opalwing::shell::qt {

inline constexpr int kExitNoDisplay = 1;

// The application on the display that Qt opens; nothing once the line saying there
// is none has been written to standard error. Qt's own options are taken out of argv.
std::unique_ptr<QApplication> MakeApplicationOnDisplay(int& argc, char** argv);

}  // namespace opalwing::shell::qt
