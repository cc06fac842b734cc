// The About box: template 104, shown modal from Help > About, closed through OK,
// Enter, Esc and its close box.
#include <array>

#include "dialog_template.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"

namespace opalwing::shell::testing {
namespace {

constexpr wchar_t kAboutCaption[] = L"About Opalwing";
// The project's version, as CMake's project() gives it.
constexpr wchar_t kAboutName[] = L"Opalwing V" OPALWING_PROJECT_VERSION_MAJOR_MINOR;
constexpr wchar_t kAboutSecondLineStart[] = L"Version " OPALWING_PROJECT_VERSION L" (";

using Place = std::array<short, 4>;  // x, y, width, height in dialog units
Place PlaceOf(const TemplateControl& control) {
  return {control.x, control.y, control.width, control.height};
}

TEST(AboutBoxTemplate, HasItsCaptionSizeAndControls) {
  const DialogTemplate dialog = LoadDialogTemplate(kAboutDialogId);
  EXPECT_EQ(dialog.caption, kAboutCaption);
  EXPECT_EQ(dialog.font_name, L"MS Shell Dlg");
  EXPECT_EQ(dialog.font_points, 8);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  EXPECT_EQ(dialog.width, 170);
  EXPECT_EQ(dialog.height, 62);
  const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  EXPECT_EQ(dialog.style & wanted, wanted);
  EXPECT_EQ(dialog.style & (DS_CENTER | DS_ABSALIGN), 0u) << "placed against its owner";

  ASSERT_EQ(dialog.controls.size(), 4u);
  const TemplateControl& icon = dialog.controls[0];
  EXPECT_EQ(icon.id, 102u);
  EXPECT_EQ(icon.style & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
  EXPECT_EQ(icon.text_ordinal, kProgramIconId) << "the program's own icon";
  EXPECT_EQ(PlaceOf(icon), (Place{14, 14, 20, 20}));

  const TemplateControl& name = dialog.controls[1];
  EXPECT_EQ(name.id, 131u);
  EXPECT_EQ(name.text, kAboutName);
  EXPECT_EQ(name.style & (SS_TYPEMASK | SS_NOPREFIX | WS_GROUP),
            static_cast<DWORD>(SS_LEFT | SS_NOPREFIX | WS_GROUP));
  EXPECT_EQ(PlaceOf(name), (Place{42, 14, 114, 8}));

  const TemplateControl& second_line = dialog.controls[2];
  EXPECT_EQ(second_line.id, 130u);
  EXPECT_TRUE(second_line.text.starts_with(kAboutSecondLineStart)) << second_line.text;
  EXPECT_EQ(second_line.style & (SS_TYPEMASK | WS_GROUP), static_cast<DWORD>(SS_LEFT | WS_GROUP));
  EXPECT_EQ(PlaceOf(second_line), (Place{42, 26, 114, 8}));

  const TemplateControl& ok = dialog.controls[3];
  EXPECT_EQ(ok.id, static_cast<DWORD>(IDOK));
  EXPECT_EQ(ok.text, L"OK");
  EXPECT_EQ(ok.style & (BS_TYPEMASK | WS_GROUP | WS_TABSTOP),
            static_cast<DWORD>(BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP));
  EXPECT_EQ(PlaceOf(ok), (Place{113, 41, 50, 14}));
}

struct SeenAboutBox {
  HWND owner = nullptr;
  bool main_disabled = false;
  bool focus_on_ok = false;
  bool shows_an_icon = false;
  std::wstring name;
  std::wstring second_line;
  POINT client_origin{};
};

class AboutBox : public MainWindowTest {
 protected:
  // Shows the About box from the menu; the helper looks at it, then closes it the
  // way given.
  SeenAboutBox ShowAndClose(const std::function<void(HWND box, DWORD thread)>& close) {
    SeenAboutBox seen;
    const HWND main_window = Main();
    DialogHelper helper(kAboutCaption, [&](HWND box) {
      seen.owner = GetWindow(box, GW_OWNER);
      seen.main_disabled = !IsWindowEnabled(main_window);
      seen.focus_on_ok = FocusOfThread(GetWindowThreadProcessId(box, nullptr)) ==
                         GetDlgItem(box, IDOK);
      seen.shows_an_icon = SendDlgItemMessageW(box, 102, STM_GETICON, 0, 0) != 0;
      seen.name = WindowText(GetDlgItem(box, 131));
      seen.second_line = WindowText(GetDlgItem(box, 130));
      seen.client_origin = {0, 0};
      ClientToScreen(box, &seen.client_origin);
      close(box, GetWindowThreadProcessId(box, nullptr));
    });
    ChooseMenuCommand(kAboutCommand);
    EXPECT_TRUE(helper.Appeared());
    EXPECT_TRUE(helper.ClosedAfterAction());
    EXPECT_TRUE(IsWindowEnabled(Main())) << "the main window is enabled again";
    return seen;
  }
};

void PostKey(HWND target, WPARAM key) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  PostMessageW(target, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(target, WM_KEYUP, key, 1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{3} << 30));
}

TEST_F(AboutBox, ShowsNameSecondLineAndIconOwnedByTheDisabledMainWindow) {
  const SeenAboutBox seen = ShowAndClose([](HWND box, DWORD) {
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(seen.owner, Main());
  EXPECT_TRUE(seen.main_disabled);
  EXPECT_TRUE(seen.focus_on_ok);
  EXPECT_TRUE(seen.shows_an_icon);
  EXPECT_EQ(seen.name, kAboutName);
  EXPECT_TRUE(seen.second_line.starts_with(kAboutSecondLineStart)) << seen.second_line;
  POINT client_origin{0, 0};
  ClientToScreen(Main(), &client_origin);
  // Template position 0, 0 is taken against the owner's client area.
  EXPECT_EQ(seen.client_origin.x, client_origin.x);
  EXPECT_EQ(seen.client_origin.y, client_origin.y);
}

TEST_F(AboutBox, ClosesThroughEnter) {
  ShowAndClose([](HWND, DWORD thread) { PostKey(FocusOfThread(thread), VK_RETURN); });
}

TEST_F(AboutBox, ClosesThroughEsc) {
  ShowAndClose([](HWND, DWORD thread) { PostKey(FocusOfThread(thread), VK_ESCAPE); });
}

TEST_F(AboutBox, ClosesThroughItsCloseBox) {
  ShowAndClose([](HWND box, DWORD) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); });
}

TEST_F(AboutBox, ChangesNothingInTheMainWindow) {
  OpenPicking({L"C:\\Voices\\Brass.syx"});
  const auto entries = ListEntries();
  const auto selected = SelectedPositions();
  ShowAndClose([](HWND box, DWORD) { PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); });
  EXPECT_EQ(ListEntries(), entries);
  EXPECT_EQ(SelectedPositions(), selected);
  EXPECT_TRUE(Enabled(kConvertButtonId));
}

}  // namespace
}  // namespace opalwing::shell::testing
