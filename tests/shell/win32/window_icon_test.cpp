// The main window carries the program's icon, big (Alt+Tab, taskbar) and small
// (title bar), each at the size the system uses for it at the window's scale, also
// once the window has moved to a monitor of another scale.
#include "main_window_fixture.h"
#include "tests/support/case_names.h"

namespace opalwing::shell::testing {
namespace {

struct IconCase {
  const char* what;
  WPARAM which;
  int width_metric;
  int height_metric;
};

const IconCase kIconCases[] = {
    {"big", ICON_BIG, SM_CXICON, SM_CYICON},
    {"small", ICON_SMALL, SM_CXSMICON, SM_CYSMICON},
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.what; }

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return {bitmap.bmWidth, bitmap.bmHeight};
}

class WindowIcon : public MainWindowTest, public ::testing::WithParamInterface<IconCase> {};

void ExpectIconAtDpi(HWND window, const IconCase& c, UINT dpi) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, c.which, 0));
  ASSERT_NE(icon, nullptr);
  const SIZE size = IconSize(icon);
  EXPECT_EQ(size.cx, GetSystemMetricsForDpi(c.width_metric, dpi));
  EXPECT_EQ(size.cy, GetSystemMetricsForDpi(c.height_metric, dpi));
}

TEST_P(WindowIcon, IsTheProgramsIconAtTheSystemsSize) {
  ExpectIconAtDpi(Main(), GetParam(), GetDpiForWindow(Main()));
}

TEST_P(WindowIcon, FollowsAMoveToAMonitorOfAnotherScale) {
  const UINT dpi = GetDpiForWindow(Main()) * 2;
  RECT window{};
  GetWindowRect(Main(), &window);
  SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&window));
  PumpMessages();
  ExpectIconAtDpi(Main(), GetParam(), dpi);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowIcon, ::testing::ValuesIn(kIconCases),
                         opalwing::testing::NameFromWhat{});

}  // namespace
}  // namespace opalwing::shell::testing
