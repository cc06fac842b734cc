// Dialog templates and menus of shell/common's window table, written as statements
// of a Windows resource script for the resource compiler to read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/common/window_layout.h"

namespace opalwing::shell {

// A text in quotes, a quote doubled and a backslash escaped, so that the resource
// compiler reads back the text itself; the table's texts are printable ASCII
// (IsWritableText), which no code page reads differently.
std::string QuotedText(std::string_view text);

// The DIALOGEX template of a dialog, its controls in the table's order.
std::string DialogTemplateScript(const DialogDescription& dialog);

// The MENU resource of a menu bar.
std::string MenuScript(int id, std::span<const MenuDescription> menus);

// What a resource script can hold unchanged whatever the compiler's code page:
// printable ASCII.
constexpr bool IsWritableText(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// A dialog that the templates can give as the table describes it: texts the script
// holds unchanged, and the label-only traits on labels alone.
constexpr bool IsWritableDialog(const DialogDescription& dialog) {
  if (!IsWritableText(dialog.caption)) return false;
  for (const ControlDescription& control : dialog.controls) {
    if (!IsWritableText(control.text)) return false;
    const bool label_traits = control.Has(kCentred) || control.Has(kShowsAmpersands);
    if (label_traits && control.role != ControlRole::kLabel) return false;
    if (control.role == ControlRole::kProgramIcon && !control.text.empty()) return false;
  }
  return true;
}

constexpr bool IsWritableMenu(std::span<const MenuDescription> menus) {
  for (const MenuDescription& menu : menus) {
    if (!IsWritableText(menu.text)) return false;
    for (const MenuItemDescription& item : menu.items) {
      if (!IsWritableText(item.text)) return false;
    }
  }
  return true;
}

}  // namespace opalwing::shell
