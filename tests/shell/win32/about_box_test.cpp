// The About box: template 104, shown modal from Help > About, closed through OK,
// Enter, Esc and its close box.
#include <array>

#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"
#include "shell/win32/wide_text.h"
#include "tests/support/case_names.h"

namespace opalwing::shell::testing {
namespace {

// The project's version, as CMake's project() gives it.
constexpr wchar_t kAboutName[] = L"Opalwing V" OPALWING_PROJECT_VERSION_MAJOR_MINOR;
constexpr wchar_t kAboutSecondLineStart[] = L"Version " OPALWING_PROJECT_VERSION L" (";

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
    DialogHelper helper(kAboutCaptionW.data(), [&](HWND box) {
      seen.owner = GetWindow(box, GW_OWNER);
      seen.main_disabled = !IsWindowEnabled(main_window);
      seen.focus_on_ok = FocusOfThread(GetWindowThreadProcessId(box, nullptr)) ==
                         GetDlgItem(box, IDOK);
      seen.shows_an_icon = SendDlgItemMessageW(box, kAboutIconId, STM_GETICON, 0, 0) != 0;
      seen.name = WindowText(GetDlgItem(box, kAboutVersionTextId));
      seen.second_line = WindowText(GetDlgItem(box, kAboutSecondLineId));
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

struct AboutCloseCase {
  const char* what;
  void (*close)(HWND box, DWORD thread);
};

void PrintTo(const AboutCloseCase& c, std::ostream* out) { *out << c.what; }

const AboutCloseCase kAboutCloseCases[] = {
    {"Enter", [](HWND, DWORD thread) { PostKey(FocusOfThread(thread), VK_RETURN); }},
    {"Esc", [](HWND, DWORD thread) { PostKey(FocusOfThread(thread), VK_ESCAPE); }},
    {"close box", [](HWND box, DWORD) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

class AboutBoxClosing : public AboutBox,
                        public ::testing::WithParamInterface<AboutCloseCase> {};

// ShowAndClose checks that the box went and the main window is enabled again.
TEST_P(AboutBoxClosing, ClosesThroughEnterEscAndItsCloseBox) { ShowAndClose(GetParam().close); }

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxClosing, ::testing::ValuesIn(kAboutCloseCases),
                         opalwing::testing::NameFromWhat());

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
