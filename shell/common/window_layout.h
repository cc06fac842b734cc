// The main window, its menu and the About box as data: every control with its id,
// kind, text, place in dialog units and style. The Qt window is laid out from these
// tables; the Windows resources (.rc) are checked against them by a test.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"

namespace opalwing::shell {

enum class ControlKind {
  kPushButton,
  kDefaultPushButton,
  kLabel,
  kIcon,
  kFileList,    // a list box of paths
  kOutputPane,  // a multi-line edit control
};

// What a control is beyond its kind. Each front end maps these onto its widgets.
enum ControlStyle : unsigned {
  kPlain = 0,
  kTabStop = 1u << 0,
  kStartsGroup = 1u << 1,
  kStartsDisabled = 1u << 2,
  kCentred = 1u << 3,           // a label's text; otherwise left-aligned
  kNoPrefix = 1u << 4,          // an ampersand is shown, not taken as a mnemonic
  kBorder = 1u << 5,
  kSunken = 1u << 6,            // a client edge besides the border
  kVerticalScroll = 1u << 7,
  kHorizontalScroll = 1u << 8,
  kNotifies = 1u << 9,          // reports selection changes and double-clicks
  kSorted = 1u << 10,
  kExtendedSelection = 1u << 11,
  kNoIntegralHeight = 1u << 12,
  kMultiLine = 1u << 13,
  kReadOnly = 1u << 14,
  kFollowsCaretDown = 1u << 15,  // scrolls itself vertically to the caret
  kNoWrap = 1u << 16,            // scrolls itself sideways instead of wrapping lines
};

constexpr ControlStyle operator|(ControlStyle a, ControlStyle b) {
  return static_cast<ControlStyle>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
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
  ControlKind kind;
  std::string_view name;  // what a front end calls the widget (Qt object name)
  std::string_view text;
  DialogRect place;
  ControlStyle style;

  constexpr bool Has(ControlStyle flag) const { return (style & flag) != 0; }
};

struct DialogDescription {
  int resource_id;
  std::string_view caption;
  DialogRect place;   // the position gives way to centring when centred
  bool centred;       // else placed against the owner's client area
  std::span<const ControlDescription> controls;  // creation and Tab order
};

inline constexpr std::string_view kDialogFontName = "MS Shell Dlg";
inline constexpr int kDialogFontPoints = 8;

inline constexpr ControlStyle kButtonStyle = kTabStop;
inline constexpr ControlStyle kListButtonStyle = kTabStop | kStartsDisabled;

// No push button is a default one, and no text has a mnemonic.
inline constexpr std::array<ControlDescription, 11> kMainWindowControls{{
    {kSelectAllId, ControlKind::kPushButton, "selectAllButton", kSelectAllText,
     {28, 138, 48, 13}, kListButtonStyle},
    {kSubtitleId, ControlKind::kLabel, "subtitleLabel", kSubtitle, {122, 17, 267, 8},
     kCentred | kStartsGroup},
    {kFilesLabelId, ControlKind::kLabel, "filesLabel", kFilesLabel, {17, 26, 50, 8},
     kStartsGroup},
    {kConvertButtonId, ControlKind::kPushButton, "convertButton", kConvertText,
     {436, 138, 48, 13}, kListButtonStyle},
    {kFileListId, ControlKind::kFileList, "fileList", "", {27, 37, 457, 92},
     kNotifies | kSorted | kExtendedSelection | kNoIntegralHeight | kBorder | kVerticalScroll |
         kHorizontalScroll | kTabStop},
    {kOutputLabelId, ControlKind::kLabel, "outputLabel", kOutputLabel, {17, 157, 24, 8},
     kStartsGroup},
    {kOutputPaneId, ControlKind::kOutputPane, "outputPane", "", {22, 168, 467, 125},
     kMultiLine | kReadOnly | kFollowsCaretDown | kNoWrap | kBorder | kSunken | kVerticalScroll |
         kHorizontalScroll | kTabStop},
    {kRemoveId, ControlKind::kPushButton, "removeButton", kRemoveText, {130, 138, 48, 13},
     kListButtonStyle},
    {kClearListId, ControlKind::kPushButton, "clearListButton", kClearListText,
     {181, 138, 48, 13}, kListButtonStyle},
    {kSelectNoneId, ControlKind::kPushButton, "selectNoneButton", kSelectNoneText,
     {79, 138, 48, 13}, kListButtonStyle},
    {kClearOutputId, ControlKind::kPushButton, "clearOutputButton", kClearOutputText,
     {28, 298, 48, 13}, kButtonStyle},
}};

inline constexpr DialogDescription kMainWindow{
    kMainDialogId, kWindowTitle, {20, 20, 511, 329}, true, kMainWindowControls};

inline constexpr std::array<ControlDescription, 4> kAboutBoxControls{{
    {kAboutIconId, ControlKind::kIcon, "aboutIcon", "", {14, 14, 20, 20}, kPlain},
    {kAboutVersionTextId, ControlKind::kLabel, "aboutVersionText", kAboutVersionText,
     {42, 14, 114, 8}, kStartsGroup | kNoPrefix},
    {kAboutSecondLineId, ControlKind::kLabel, "aboutSecondLine", kAboutSecondLine,
     {42, 26, 114, 8}, kStartsGroup},
    {kAboutOkId, ControlKind::kDefaultPushButton, "aboutOkButton", kOkText, {113, 41, 50, 14},
     kStartsGroup | kTabStop},
}};

inline constexpr DialogDescription kAboutBox{
    kAboutDialogId, kAboutCaption, {0, 0, 170, 62}, false, kAboutBoxControls};

struct MenuItemDescription {
  int command;
  std::string_view name;  // what a front end calls the item (Qt object name)
  std::string_view text;  // an ampersand marks the mnemonic
  bool starts_grayed;     // the Windows resource only disables it; start-up grays it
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

// Menu kMainMenuId, attached to the main window when it starts.
inline constexpr std::array<MenuDescription, 3> kMainMenu{{
    {kFileMenuText, kFileMenuItems},
    {kConversionMenuText, kConversionMenuItems},
    {kHelpMenuText, kHelpMenuItems},
}};

}  // namespace opalwing::shell
