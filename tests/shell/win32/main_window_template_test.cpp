// The built resources against shell/common's tables: dialog templates 106 and 104
// and menu 122 as the program holds them, after the writer, the resource compiler
// and the linker; the icon group and the manifest; and the main window that the
// dialog manager makes from them.
#include <windows.h>

#include <string>

#include "dialog_template.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/window_layout.h"
#include "shell/win32/window_resources/role_styles.h"

namespace opalwing::shell::testing {
namespace {

// Windows treats class names and file paths without regard to case, so both sides of a comparison
// go through here.
std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

std::wstring ClassNameOf(const ControlDescription& control) {
  return Lower(Wide(Win32StyleOf(control).class_name));
}

// The traits that a template keeps in its controls' window styles.
struct TraitInTemplate {
  ControlTrait trait;
  DWORD style;
};
// Each pair ties a flag of the tables to the window style that stands for it in a template. A
// trait added here is checked for every control of both dialogs.
constexpr TraitInTemplate kTraitsInTemplate[] = {
    {kTabStop, WS_TABSTOP}, {kStartsGroup, WS_GROUP}, {kStartsDisabled, WS_DISABLED}};

// Compares one loaded template with its description, field by field. Most checks are EXPECT, so
// one run reports all differences; the control count is an ASSERT because the loop indexes both
// lists with the same i.
void ExpectTemplateHolds(const DialogDescription& description) {
  const DialogTemplate dialog = LoadDialogTemplate(description.id);
  EXPECT_EQ(dialog.caption, Wide(description.caption));
  EXPECT_EQ(dialog.font_name, Wide(kDialogFontName));
  EXPECT_EQ(dialog.font_points, kDialogFontPoints);
  // Both rectangles are in dialog units; pixels come in only once a window has been made from the
  // template.
  EXPECT_EQ((DialogRect{dialog.x, dialog.y, dialog.width, dialog.height}), description.place);
  EXPECT_EQ((dialog.style & DS_CENTER) != 0, description.centred);
  EXPECT_FALSE(dialog.has_menu) << "a menu is attached at initialisation, not by the template";
  ASSERT_EQ(dialog.controls.size(), description.controls.size());
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const TemplateControl& control = dialog.controls[i];
    const ControlDescription& expected = description.controls[i];
    // Names the control in each failure message, as the index alone would say little.
    SCOPED_TRACE(std::string(expected.name));
    EXPECT_EQ(control.id, static_cast<DWORD>(expected.id));
    EXPECT_EQ(Lower(control.class_name), ClassNameOf(expected));
    // An icon control refers to its picture by resource number, so its text field holds an ordinal
    // where the other controls hold a string.
    if (expected.role == ControlRole::kProgramIcon) {
      EXPECT_EQ(control.text_ordinal, kProgramIconId) << "the program's own icon";
    } else {
      EXPECT_EQ(control.text, Wide(expected.text));
    }
    EXPECT_EQ((DialogRect{control.x, control.y, control.width, control.height}), expected.place);
    for (const TraitInTemplate& trait : kTraitsInTemplate) {
      // Comparing the two truth values catches a style that is set without its trait as well as
      // one that is missing.
      EXPECT_EQ((control.style & trait.style) != 0, expected.Has(trait.trait)) << trait.style;
    }
  }
}

TEST(ProgramResources, DialogTemplatesHoldTheTables) {
  for (const DialogDescription* dialog : {&kMainWindow, &kAboutBox}) {
    SCOPED_TRACE(dialog->id);
    ExpectTemplateHolds(*dialog);
  }
}

// Reads by position because an item that opens a submenu has no command number to look it up by.
// The text comes back with its & marks, so mnemonics are compared too. The buffer holds 63
// characters and a zero; a longer text would be cut.
std::wstring MenuText(HMENU menu, UINT position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

// The items, commands and mnemonics of a menu bar against the table; grayed_at_start
// tells what the item that starts grayed must show: in the resource it is only
// disabled, and the window grays it when it starts.
void ExpectMenuMatches(HMENU bar, bool grayed_at_start) {
  // The counts are asserted before the loops, so that no position is asked for that the menu or
  // the table does not have.
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(kMainMenu.size()));
  for (UINT menu_index = 0; menu_index < kMainMenu.size(); ++menu_index) {
    const MenuDescription& expected_menu = kMainMenu[menu_index];
    EXPECT_EQ(MenuText(bar, menu_index), Wide(expected_menu.text));
    const HMENU menu = GetSubMenu(bar, static_cast<int>(menu_index));
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected_menu.items.size()));
    for (UINT item_index = 0; item_index < expected_menu.items.size(); ++item_index) {
      const MenuItemDescription& expected = expected_menu.items[item_index];
      SCOPED_TRACE(std::string(expected.name));
      EXPECT_EQ(MenuText(menu, item_index), Wide(expected.text));
      EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(item_index)),
                static_cast<UINT>(expected.command));
      // MF_BYCOMMAND searches the submenus as well, so the bar's handle is enough to find an item
      // inside one of them.
      const UINT state = GetMenuState(bar, static_cast<UINT>(expected.command), MF_BYCOMMAND);
      // Three cases: an item that starts enabled must show neither flag, the one that starts
      // disabled shows MF_DISABLED alone in the resource, and both flags once the window has
      // started. With MF_GRAYED as 1 and MF_DISABLED as 2 the wanted values are 0, 2 and 3.
      const UINT wanted = !expected.starts_disabled ? 0u
                          : grayed_at_start      ? static_cast<UINT>(MF_GRAYED | MF_DISABLED)
                                                 : static_cast<UINT>(MF_DISABLED);
      EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED), wanted);
    }
  }
}

TEST(ProgramResources, MenuIsTheTableWithConvertOnlyDisabled) {
  const HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainMenuId));
  ASSERT_NE(menu, nullptr);
  ExpectMenuMatches(menu, false);
  // A menu that is not attached to a window is not freed by one, so it is destroyed here.
  DestroyMenu(menu);
}

TEST(ProgramResources, TheOnlyIconGroupIs132WithTheUsualSizes) {
  std::vector<int> groups;
  // The callback captures nothing, as a Windows callback must be a plain function; the vector
  // reaches it through the LONG_PTR argument. Returning TRUE keeps the enumeration going, so a
  // second group would be seen.
  EnumResourceNamesW(
      GetModuleHandleW(nullptr), RT_GROUP_ICON,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        // A resource name is either a number packed into the pointer or a real string. A string is
        // recorded as -1, so a group with a textual name makes the comparison fail instead of
        // being missed.
        reinterpret_cast<std::vector<int>*>(found)->push_back(
            IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : -1);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&groups));
  EXPECT_EQ(groups, std::vector<int>{kProgramIconId});
  for (const int size : {16, 32, 48, 256}) {
    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                    MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                                                    size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    // Loaded without LR_SHARED, so each icon belongs to the test and is destroyed by it.
    if (icon != nullptr) DestroyIcon(icon);
  }
}

// Manifest number 1 is the one Windows uses when it starts a program. The resource is not
// zero-terminated, so its length comes from SizeofResource. A missing manifest gives an empty
// string, which makes the searches in the test fail with a readable message.
std::string ManifestText() {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (found == nullptr) return "";
  const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(text, SizeofResource(module, found));
}

TEST(ProgramResources, TheManifestAsksForCommonControls6AndTheInvokersLevel) {
  const std::string manifest = ManifestText();
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

TEST(ProgramResources, CommonControls6AreTheOnesLoaded) {
  // The side-by-side assembly that the manifest names, not the system's version 5.
  const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t file[MAX_PATH] = {};
  GetModuleFileNameW(controls, file, MAX_PATH);
  // The match stops after "6.0." so that any build of version 6.0 passes. The path is lowered
  // first because the folder's letter case is not fixed.
  EXPECT_NE(Lower(file).find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << file;
}

// Adds nothing to the fixture; it gives these tests a group name of their own.
class MainWindowLayout : public MainWindowTest {};

TEST_F(MainWindowLayout, IsCreatedHiddenThenShown) {
  // Reads the value that SetUp noted before it showed the window.
  EXPECT_FALSE(VisibleWhenCreated());
  EXPECT_TRUE(IsWindowVisible(Main()));
}

TEST_F(MainWindowLayout, IsFixedInSizeWithACloseBoxOnly) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_STYLE));
  // All three bits have to be set, hence the comparison with the full mask; the next check wants
  // none of its bits set.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
  EXPECT_EQ(WindowText(Main()), Wide(kMainWindow.caption));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_EXSTYLE));
  EXPECT_NE(ex_style & WS_EX_DLGMODALFRAME, 0u);
  // Files dropped anywhere on the window reach it: the list needs no drop style of its
  // own, since a drop goes to the nearest window up the chain that accepts files.
  EXPECT_NE(ex_style & WS_EX_ACCEPTFILES, 0u);
  EXPECT_EQ(GetWindowLongPtrW(List(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

// The template's size is that of the client area without a menu. The menu is attached later and
// the outer size stays, so the bar takes its height out of the client area: with a bar of 20
// pixels the client ends up 20 pixels lower in height, and its width is unchanged.
TEST_F(MainWindowLayout, KeepsTheOuterSizeOfTheTemplateAndIsCentred) {
  RECT client_units{0, 0, kMainWindow.place.width, kMainWindow.place.height};
  // Converts dialog units to pixels with the base units of the window's own font, so the test
  // holds at other font sizes and screen resolutions.
  MapDialogRect(Main(), &client_units);
  RECT outer = client_units;
  // FALSE says that there is no menu; with TRUE the expected height would grow by a menu bar and
  // no longer match the window.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_EXSTYLE)));
  RECT window{};
  GetWindowRect(Main(), &window);
  EXPECT_EQ(window.right - window.left, outer.right - outer.left);
  EXPECT_EQ(window.bottom - window.top, outer.bottom - outer.top);
  RECT client{};
  GetClientRect(Main(), &client);
  EXPECT_EQ(client.right, client_units.right);
  EXPECT_LT(client.bottom, client_units.bottom) << "the menu bar takes its height from the client";

  RECT work_area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);
  // Halving whole pixels can lose one on either side, so the centres may differ by 1.
  EXPECT_NEAR((window.left + window.right) / 2, (work_area.left + work_area.right) / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, (work_area.top + work_area.bottom) / 2, 1);
}

TEST_F(MainWindowLayout, PlacesEveryControlWhereTheTemplateSays) {
  std::vector<HWND> children;
  // Walks the children in z-order, which for a dialog is the order of the template and also the
  // order of Tab. Comparing by index therefore checks the order as well as the contents.
  for (HWND child = GetWindow(Main(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  ASSERT_EQ(children.size(), kMainWindow.controls.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ControlDescription& expected = kMainWindow.controls[i];
    SCOPED_TRACE(std::string(expected.name));
    EXPECT_EQ(GetDlgCtrlID(children[i]), expected.id);
    wchar_t class_name[64] = {};
    GetClassNameW(children[i], class_name, 64);
    EXPECT_EQ(Lower(class_name), ClassNameOf(expected));
    // The list and the pane are checked by their contents instead, after the loop: both have to
    // start empty.
    if (expected.id != kFileListId && expected.id != kOutputPaneId) {
      EXPECT_EQ(WindowText(children[i]), Wide(expected.text));
    }
    // The dialog manager maps the position and the size each on its own.
    RECT mapped{expected.place.x, expected.place.y, expected.place.width, expected.place.height};
    // right and bottom carry the width and height here, not edges. The separate rounding matters:
    // with a horizontal base unit of 6, x 3 and width 3 each map from 4.5 to 5 and end at 10,
    // while mapping the right edge 6 in one go would give 9.
    MapDialogRect(Main(), &mapped);
    const RECT wanted{mapped.left, mapped.top, mapped.left + mapped.right,
                      mapped.top + mapped.bottom};
    RECT actual{};
    GetWindowRect(children[i], &actual);
    // Turns screen coordinates into client coordinates of the main window, treating the RECT as
    // two points.
    MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, wanted.left);
    EXPECT_EQ(actual.top, wanted.top);
    EXPECT_EQ(actual.right, wanted.right);
    EXPECT_EQ(actual.bottom, wanted.bottom);
    EXPECT_EQ(IsWindowEnabled(children[i]) != FALSE, !expected.Has(kStartsDisabled));
  }
  EXPECT_TRUE(PaneText().empty());
  EXPECT_EQ(SendMessageW(List(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(MainWindowLayout, UsesMsShellDlgAtEightPoints) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Main(), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW face{};
  GetObjectW(font, sizeof(face), &face);
  EXPECT_EQ(std::wstring(face.lfFaceName), Wide(kDialogFontName));
  const HDC screen = GetDC(nullptr);
  // A negative lfHeight means the height of the characters without the internal leading. At 96
  // dots per inch, 8 points are 8 * 96 / 72 = 10.67, rounded to 11, so the font reports -11.
  EXPECT_EQ(face.lfHeight, -MulDiv(kDialogFontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);
}

TEST_F(MainWindowLayout, HasMenu122WithConvertGrayedAtStart) {
  const HMENU bar = GetMenu(Main());
  ASSERT_NE(bar, nullptr);
  // The same table as for the bare resource, but with true, since the window has grayed the item
  // by now.
  ExpectMenuMatches(bar, true);
  EXPECT_TRUE(ConvertMenuItemGrayed());
}

}  // namespace
}  // namespace opalwing::shell::testing
