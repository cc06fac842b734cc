// How the roles and traits of shell/common's window table are written in a Windows
// resource script: the control's class and its styles, by their names in
// <windows.h>. Names rather than numbers, so that the script is written on the build
// machine without the Windows headers and reads as one written by hand.
#pragma once

#include <string>
#include <string_view>

#include "shell/common/window_layout.h"

namespace opalwing::shell {

// The system's dialog font at its usual size: the font both dialogs are laid out for.
inline constexpr std::string_view kDialogFontName = "MS Shell Dlg";
inline constexpr int kDialogFontPoints = 8;

struct Win32ControlStyle {
  std::string_view class_name;
  std::string styles;          // "BS_PUSHBUTTON | WS_TABSTOP"
  std::string_view ex_styles;  // empty for none
};

Win32ControlStyle Win32StyleOf(const ControlDescription& control);


}  // namespace opalwing::shell
