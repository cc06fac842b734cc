// The main window as template 106 and menu 122 describe it, and the resources
// around it: icon group 132 and the manifest.
#include <windows.h>

#include <string>

#include "dialog_template.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"

namespace opalwing::shell::testing {
namespace {

struct ExpectedControl {
  int id;
  const wchar_t* class_name;
  const wchar_t* text;
  RECT dialog_units;  // x, y, width, height
  DWORD style;        // besides WS_CHILD | WS_VISIBLE
  DWORD ex_style;
};

constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
const ExpectedControl kMainControls[] = {
    {1002, L"Button", L"Select All", {28, 138, 48, 13}, kPushButton | WS_DISABLED, 0},
    {102, L"Static", L"Converts Yamaha DX100, DX21, DX27, DX11 and TX81Z Sysex Files to the DX9",
     {122, 17, 267, 8}, SS_CENTER | WS_GROUP, 0},
    {132, L"Static", L"Files to convert", {17, 26, 50, 8}, SS_LEFT | WS_GROUP, 0},
    {1004, L"Button", L"Convert", {436, 138, 48, 13}, kPushButton | WS_DISABLED, 0},
    {109, L"ListBox", L"", {27, 37, 457, 92},
     LBS_NOTIFY | LBS_SORT | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL |
         WS_HSCROLL | WS_TABSTOP,
     0},
    {133, L"Static", L"Output", {17, 157, 24, 8}, SS_LEFT | WS_GROUP, 0},
    {1007, L"Edit", L"", {22, 168, 467, 125},
     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_BORDER | WS_VSCROLL |
         WS_HSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {1003, L"Button", L"Remove", {130, 138, 48, 13}, kPushButton | WS_DISABLED, 0},
    {1005, L"Button", L"Clear List", {181, 138, 48, 13}, kPushButton | WS_DISABLED, 0},
    {1006, L"Button", L"Select None", {79, 138, 48, 13}, kPushButton | WS_DISABLED, 0},
    {1008, L"Button", L"Clear Output", {28, 298, 48, 13}, kPushButton, 0},
};

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

TEST(MainWindowTemplate, HasTheCaptionSizeFontAndStyleOfAFixedCentredWindow) {
  const DialogTemplate dialog = LoadDialogTemplate(kMainDialogId);
  EXPECT_EQ(dialog.caption, L"Opalwing");
  EXPECT_EQ(dialog.font_name, L"MS Shell Dlg");
  EXPECT_EQ(dialog.font_points, 8);
  EXPECT_EQ(dialog.x, 20);
  EXPECT_EQ(dialog.y, 20);
  EXPECT_EQ(dialog.width, 511);
  EXPECT_EQ(dialog.height, 329);
  EXPECT_FALSE(dialog.has_menu) << "menu 122 is attached at initialisation, not by the template";
  const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  EXPECT_EQ(dialog.style & wanted, wanted);
  EXPECT_EQ(dialog.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE), 0u);
  EXPECT_EQ(dialog.ex_style & WS_EX_ACCEPTFILES, 0u);
}

TEST(MainWindowTemplate, ListsEveryControlInTemplateOrder) {
  const DialogTemplate dialog = LoadDialogTemplate(kMainDialogId);
  ASSERT_EQ(dialog.controls.size(), std::size(kMainControls));
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const TemplateControl& control = dialog.controls[i];
    const ExpectedControl& expected = kMainControls[i];
    SCOPED_TRACE(expected.text);
    EXPECT_EQ(control.id, static_cast<DWORD>(expected.id));
    EXPECT_EQ(Lower(control.class_name), Lower(expected.class_name));
    EXPECT_EQ(control.text, expected.text);
    EXPECT_EQ(control.x, expected.dialog_units.left);
    EXPECT_EQ(control.y, expected.dialog_units.top);
    EXPECT_EQ(control.width, expected.dialog_units.right);
    EXPECT_EQ(control.height, expected.dialog_units.bottom);
    EXPECT_EQ(control.style, expected.style | WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(control.ex_style, expected.ex_style) << "no control accepts dropped files";
  }
}

TEST(MainWindowTemplate, NoPushButtonIsTheDefaultAndNoTextHasAMnemonic) {
  for (const TemplateControl& control : LoadDialogTemplate(kMainDialogId).controls) {
    if (Lower(control.class_name) == L"button") {
      EXPECT_EQ(control.style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON)) << control.text;
    }
    EXPECT_EQ(control.text.find(L'&'), std::wstring::npos) << control.text;
  }
}

TEST(ProgramResources, TheOnlyIconGroupIs132WithTheUsualSizes) {
  std::vector<int> groups;
  EnumResourceNamesW(
      GetModuleHandleW(nullptr), RT_GROUP_ICON,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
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
    if (icon != nullptr) DestroyIcon(icon);
  }
}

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
  EXPECT_NE(Lower(file).find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << file;
}

TEST(ProgramResources, TheMenuResourceMarksConvertDisabledOnly) {
  const HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainMenuId));
  ASSERT_NE(menu, nullptr);
  const UINT state = GetMenuState(menu, kConvertMenuCommand, MF_BYCOMMAND);
  EXPECT_NE(state & MF_DISABLED, 0u);
  EXPECT_EQ(state & MF_GRAYED, 0u);
  DestroyMenu(menu);
}

class MainWindowLayout : public MainWindowTest {};

TEST_F(MainWindowLayout, IsCreatedHiddenThenShown) {
  EXPECT_FALSE(VisibleWhenCreated());
  EXPECT_TRUE(IsWindowVisible(Main()));
}

TEST_F(MainWindowLayout, IsFixedInSizeWithACloseBoxOnly) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
  EXPECT_EQ(WindowText(Main()), L"Opalwing");
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_EXSTYLE));
  EXPECT_NE(ex_style & WS_EX_DLGMODALFRAME, 0u);
  EXPECT_EQ(ex_style & WS_EX_ACCEPTFILES, 0u);
  EXPECT_EQ(GetWindowLongPtrW(List(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(MainWindowLayout, KeepsTheOuterSizeOfTheTemplateAndIsCentred) {
  RECT client_units{0, 0, 511, 329};
  MapDialogRect(Main(), &client_units);
  RECT outer = client_units;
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
  EXPECT_NEAR((window.left + window.right) / 2, (work_area.left + work_area.right) / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, (work_area.top + work_area.bottom) / 2, 1);
}

TEST_F(MainWindowLayout, PlacesEveryControlWhereTheTemplateSays) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(Main(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  ASSERT_EQ(children.size(), std::size(kMainControls));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ExpectedControl& expected = kMainControls[i];
    SCOPED_TRACE(expected.text);
    EXPECT_EQ(GetDlgCtrlID(children[i]), expected.id);
    wchar_t class_name[64] = {};
    GetClassNameW(children[i], class_name, 64);
    EXPECT_EQ(Lower(class_name), Lower(expected.class_name));
    if (expected.id != kFileListId && expected.id != kOutputPaneId) {
      EXPECT_EQ(WindowText(children[i]), expected.text);
    }
    // The dialog manager maps the position and the size each on its own.
    RECT mapped = expected.dialog_units;
    MapDialogRect(Main(), &mapped);
    const RECT wanted{mapped.left, mapped.top, mapped.left + mapped.right,
                      mapped.top + mapped.bottom};
    RECT actual{};
    GetWindowRect(children[i], &actual);
    MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, wanted.left);
    EXPECT_EQ(actual.top, wanted.top);
    EXPECT_EQ(actual.right, wanted.right);
    EXPECT_EQ(actual.bottom, wanted.bottom);
    EXPECT_EQ(IsWindowEnabled(children[i]) != FALSE, (expected.style & WS_DISABLED) == 0);
  }
  EXPECT_TRUE(PaneText().empty());
  EXPECT_EQ(SendMessageW(List(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(MainWindowLayout, UsesMsShellDlgAtEightPoints) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Main(), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW face{};
  GetObjectW(font, sizeof(face), &face);
  EXPECT_EQ(std::wstring(face.lfFaceName), L"MS Shell Dlg");
  const HDC screen = GetDC(nullptr);
  EXPECT_EQ(face.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);
}

std::wstring MenuText(HMENU menu, UINT position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

TEST_F(MainWindowLayout, HasMenu122WithItsItemsCommandsAndMnemonics) {
  const HMENU bar = GetMenu(Main());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(MenuText(bar, 0), L"&File");
  EXPECT_EQ(MenuText(bar, 1), L"Conversion");
  EXPECT_EQ(MenuText(bar, 2), L"&Help");

  const HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 2);
  EXPECT_EQ(MenuText(file, 0), L"Open");
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(kOpenCommand));
  EXPECT_EQ(MenuText(file, 1), L"E&xit");
  EXPECT_EQ(GetMenuItemID(file, 1), static_cast<UINT>(kExitCommand));

  const HMENU conversion = GetSubMenu(bar, 1);
  ASSERT_EQ(GetMenuItemCount(conversion), 1);
  EXPECT_EQ(MenuText(conversion, 0), L"Convert");
  EXPECT_EQ(GetMenuItemID(conversion, 0), static_cast<UINT>(kConvertMenuCommand));

  const HMENU help = GetSubMenu(bar, 2);
  ASSERT_EQ(GetMenuItemCount(help), 1);
  EXPECT_EQ(MenuText(help, 0), L"&About ...");
  EXPECT_EQ(GetMenuItemID(help, 0), static_cast<UINT>(kAboutCommand));

  EXPECT_EQ(GetMenuState(bar, kOpenCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
  EXPECT_EQ(GetMenuState(bar, kExitCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
  EXPECT_EQ(GetMenuState(bar, kAboutCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
}

TEST_F(MainWindowLayout, GraysConvertInTheMenuAtStart) { EXPECT_TRUE(ConvertMenuItemGrayed()); }

}  // namespace
}  // namespace opalwing::shell::testing
