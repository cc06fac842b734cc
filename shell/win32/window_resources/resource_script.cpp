#include "shell/win32/window_resources/resource_script.h"

#include <sstream>

#include "shell/win32/window_resources/role_styles.h"

namespace opalwing::shell {
namespace {

// "x, y, width, height", as every place is written.
std::string PlaceText(const DialogRect& at) {
  std::ostringstream text;
  text << at.x << ", " << at.y << ", " << at.width << ", " << at.height;
  return text.str();
}

// A fixed frame with a caption and a close box. DS_SETFONT takes the FONT line.
std::string DialogStyles(const DialogDescription& dialog) {
  return std::string("DS_SETFONT | DS_MODALFRAME") + (dialog.centred ? " | DS_CENTER" : "") +
         " | WS_POPUP | WS_CAPTION | WS_SYSMENU";
}

// The icon control names the icon resource in place of a text.
std::string ControlText(const ControlDescription& control) {
  if (control.role == ControlRole::kProgramIcon) return std::to_string(kProgramIconId);
  return QuotedText(control.text);
}

// CONTROL adds WS_CHILD and WS_VISIBLE of itself.
std::string ControlScript(const ControlDescription& control) {
  const Win32ControlStyle style = Win32StyleOf(control);
  std::ostringstream line;
  line << "  CONTROL " << ControlText(control) << ", " << control.id << ", \""
       << style.class_name << "\", " << style.styles << ", " << PlaceText(control.place);
  if (!style.ex_styles.empty()) line << ", " << style.ex_styles;
  line << "\n";
  return line.str();
}

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    if (c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DialogTemplateScript(const DialogDescription& dialog) {
  std::ostringstream script;
  script << dialog.id << " DIALOGEX " << PlaceText(dialog.place) << "\n"
         << "STYLE " << DialogStyles(dialog) << "\n"
         << "CAPTION " << QuotedText(dialog.caption) << "\n"
         << "FONT " << kDialogFontPoints << ", " << QuotedText(kDialogFontName)
         << ", 400, 0, 0x1\n"
         << "BEGIN\n";
  for (const ControlDescription& control : dialog.controls) script << ControlScript(control);
  script << "END\n";
  return script.str();
}

// An item that starts disabled is only INACTIVE here, not GRAYED: the window grays
// it itself when it starts, and so it always has.
std::string MenuScript(int id, std::span<const MenuDescription> menus) {
  std::ostringstream script;
  script << id << " MENU\nBEGIN\n";
  for (const MenuDescription& menu : menus) {
    script << "  POPUP " << QuotedText(menu.text) << "\n  BEGIN\n";
    for (const MenuItemDescription& item : menu.items) {
      script << "    MENUITEM " << QuotedText(item.text) << ", " << item.command
             << (item.starts_disabled ? ", INACTIVE" : "") << "\n";
    }
    script << "  END\n";
  }
  script << "END\n";
  return script.str();
}

}  // namespace opalwing::shell
