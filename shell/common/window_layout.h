// The main window, its menu and the About box as data: every control with its id,
// role, text, place in dialog units and the few traits that set it apart from others
// of its role. Both dialogs are laid out for the system's dialog font at its usual
// size. Each front end maps the roles onto its own widgets: the Qt window is built
// from these tables, and the Windows program's dialog templates and menu are written
// from them when it is built.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"

namespace opalwing::shell {

// What a control is for. What each role looks like and how it behaves beyond the
// traits below is the front end's to give, the same for every control of the role.
enum class ControlRole {
  kButton,
  kDefaultButton,  // the one that Enter presses from anywhere in its dialog
  kLabel,
  kProgramIcon,    // the program's own icon, at the size of its place
  // The files to convert, one path a row: kept sorted, any number selected at once
  // (Shift and Ctrl), scrolled both ways inside a frame, and as tall as its place
  // even when the last row shows only in part.
  kFileList,
  // The messages: text the user reads and selects but does not edit, in a sunken
  // frame, never wrapped, scrolled both ways and following the caret down.
  kOutputPane,
};

// What sets a control apart from the others of its role.
enum ControlTrait : unsigned {
  kPlain = 0,
  kTabStop = 1u << 0,           // Tab reaches it
  kStartsGroup = 1u << 1,       // the arrow keys move among the controls of a group
  kStartsDisabled = 1u << 2,
  kCentred = 1u << 3,           // a label's text; otherwise left-aligned
  kShowsAmpersands = 1u << 4,   // an ampersand is shown, not taken as a mnemonic
};

constexpr ControlTrait operator|(ControlTrait a, ControlTrait b) {
  return static_cast<ControlTrait>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A place in dialog units: a horizontal unit is a quarter of the font's average
// character width, a vertical one an eighth of its height.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

struct ControlDescription {
  int id;
  ControlRole role;
  std::string_view name;  // what a front end calls the widget (Qt object name)
  std::string_view text;
  DialogRect place;
  ControlTrait traits;

  constexpr bool Has(ControlTrait trait) const { return (traits & trait) != 0; }
};

struct DialogDescription {
  int id;
  std::string_view caption;
  DialogRect place;   // the position gives way to centring when centred
  bool centred;       // on the screen; else placed against the owner's client area
  std::span<const ControlDescription> controls;  // creation and Tab order
};

inline constexpr ControlTrait kButtonTraits = kTabStop;
inline constexpr ControlTrait kListButtonTraits = kTabStop | kStartsDisabled;

// No button is a default one, and no text has a mnemonic.
inline constexpr std::array<ControlDescription, 11> kMainWindowControls{{
    {kSelectAllId, ControlRole::kButton, "selectAllButton", kSelectAllText,
     {28, 138, 48, 13}, kListButtonTraits},
    {kSubtitleId, ControlRole::kLabel, "subtitleLabel", kSubtitle, {122, 17, 267, 8},
     kCentred | kStartsGroup},
    {kFilesLabelId, ControlRole::kLabel, "filesLabel", kFilesLabel, {17, 26, 50, 8},
     kStartsGroup},
    {kConvertButtonId, ControlRole::kButton, "convertButton", kConvertText,
     {436, 138, 48, 13}, kListButtonTraits},
    {kFileListId, ControlRole::kFileList, "fileList", "", {27, 37, 457, 92}, kTabStop},
    {kOutputLabelId, ControlRole::kLabel, "outputLabel", kOutputLabel, {17, 157, 24, 8},
     kStartsGroup},
    {kOutputPaneId, ControlRole::kOutputPane, "outputPane", "", {22, 168, 467, 125}, kTabStop},
    {kRemoveId, ControlRole::kButton, "removeButton", kRemoveText, {130, 138, 48, 13},
     kListButtonTraits},
    {kClearListId, ControlRole::kButton, "clearListButton", kClearListText,
     {181, 138, 48, 13}, kListButtonTraits},
    {kSelectNoneId, ControlRole::kButton, "selectNoneButton", kSelectNoneText,
     {79, 138, 48, 13}, kListButtonTraits},
    {kClearOutputId, ControlRole::kButton, "clearOutputButton", kClearOutputText,
     {28, 298, 48, 13}, kButtonTraits},
}};

inline constexpr DialogDescription kMainWindow{
    kMainDialogId, kWindowTitle, {20, 20, 511, 329}, true, kMainWindowControls};

inline constexpr std::array<ControlDescription, 4> kAboutBoxControls{{
    {kAboutIconId, ControlRole::kProgramIcon, "aboutIcon", "", {14, 14, 20, 20}, kPlain},
    {kAboutVersionTextId, ControlRole::kLabel, "aboutVersionText", kAboutVersionText,
     {42, 14, 114, 8}, kStartsGroup | kShowsAmpersands},
    {kAboutSecondLineId, ControlRole::kLabel, "aboutSecondLine", kAboutSecondLine,
     {42, 26, 114, 8}, kStartsGroup},
    {kAboutOkId, ControlRole::kDefaultButton, "aboutOkButton", kOkText, {113, 41, 50, 14},
     kStartsGroup | kTabStop},
}};

inline constexpr DialogDescription kAboutBox{
    kAboutDialogId, kAboutCaption, {0, 0, 170, 62}, false, kAboutBoxControls};

struct MenuItemDescription {
  int command;
  std::string_view name;  // what a front end calls the item (Qt object name)
  std::string_view text;  // an ampersand marks the mnemonic
  bool starts_disabled;   // until the list has entries
};

struct MenuDescription {
  std::string_view text;
  std::span<const MenuItemDescription> items;
};

inline constexpr std::array<MenuItemDescription, 2> kFileMenuItems{{
    {kOpenCommand, "openAction", kOpenMenuText, false},
    {kExitCommand, "exitAction", kExitMenuText, false},
}};
inline constexpr std::array<MenuItemDescription, 1> kConversionMenuItems{{
    {kConvertMenuCommand, "convertAction", kConvertText, true},
}};
inline constexpr std::array<MenuItemDescription, 1> kHelpMenuItems{{
    {kAboutCommand, "aboutAction", kAboutMenuText, false},
}};

// The main window's menu bar (kMainMenuId), attached when the window starts.
inline constexpr std::array<MenuDescription, 3> kMainMenu{{
    {kFileMenuText, kFileMenuItems},
    {kConversionMenuText, kConversionMenuItems},
    {kHelpMenuText, kHelpMenuItems},
}};

}  // namespace opalwing::shell
