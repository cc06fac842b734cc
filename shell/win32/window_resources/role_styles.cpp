#include "shell/win32/window_resources/role_styles.h"

namespace opalwing::shell {
namespace {

struct RoleStyle {
  std::string_view class_name;
  std::string_view styles;
  std::string_view ex_styles;
};

// A switch, so that the compiler names a role left out.
RoleStyle RoleStyleOf(ControlRole role) {
  switch (role) {
    case ControlRole::kButton: return {"Button", "BS_PUSHBUTTON", ""};
    case ControlRole::kDefaultButton: return {"Button", "BS_DEFPUSHBUTTON", ""};
    case ControlRole::kLabel: return {"Static", "SS_LEFT", ""};
    case ControlRole::kProgramIcon: return {"Static", "SS_ICON", ""};
    // LBS_NOINTEGRALHEIGHT keeps the list as tall as its place; LBS_NOTIFY reports
    // the selection changes and double-clicks that the list commands follow.
    case ControlRole::kFileList:
      return {"ListBox",
              "LBS_NOTIFY | LBS_SORT | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_BORDER | "
              "WS_VSCROLL | WS_HSCROLL",
              ""};
    // ES_AUTOVSCROLL follows the caret down; ES_AUTOHSCROLL keeps lines unwrapped.
    case ControlRole::kOutputPane:
      return {"Edit",
              "ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_BORDER | "
              "WS_VSCROLL | WS_HSCROLL",
              "WS_EX_CLIENTEDGE"};
  }
  return {};
}

struct TraitStyle {
  ControlTrait trait;
  std::string_view style;
};

// kCentred is not here: it takes the place of the label's SS_LEFT.
constexpr TraitStyle kTraitStyles[] = {
    {kShowsAmpersands, "SS_NOPREFIX"},
    {kStartsGroup, "WS_GROUP"},
    {kTabStop, "WS_TABSTOP"},
    {kStartsDisabled, "WS_DISABLED"},
};

}  // namespace

Win32ControlStyle Win32StyleOf(const ControlDescription& control) {
  const RoleStyle role = RoleStyleOf(control.role);
  Win32ControlStyle style{role.class_name, std::string(role.styles), role.ex_styles};
  if (control.Has(kCentred)) style.styles = "SS_CENTER";
  for (const TraitStyle& trait : kTraitStyles) {
    if (control.Has(trait.trait)) style.styles.append(" | ").append(trait.style);
  }
  return style;
}

}  // namespace opalwing::shell
