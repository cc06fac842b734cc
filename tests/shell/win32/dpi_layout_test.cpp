// The main window and the About box at the scale of the monitor they are on: every
// control where the window table puts it, in the pixels of that scale, that is the
// table at 96 DPI scaled by DPI / 96, when the window starts at that scale and when
// it moves to a monitor of another (WM_DPICHANGED); every text fits its control.
// The tests named DpiAtStart also run with the display at 144 DPI, in a Wine prefix
// of their own (dpi_test.sh); OPALWING_TEST_DPI says which DPI that run has.
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/window_layout.h"
#include "shell/win32/window_resources/role_styles.h"
#include "shell/win32/wide_text.h"

namespace opalwing::shell::testing {
namespace {

UINT DisplayDpi() {
  const char* given = std::getenv("OPALWING_TEST_DPI");
  return given != nullptr ? static_cast<UINT>(std::atoi(given)) : USER_DEFAULT_SCREEN_DPI;
}

// The dialog font's base units at 96 DPI, measured as the dialog manager measures.
struct BaseUnits {
  double x;
  double y;
};

BaseUnits BaseUnitsAt96Dpi() {
  LOGFONTW description{};
  description.lfHeight = -MulDiv(kDialogFontPoints, USER_DEFAULT_SCREEN_DPI, 72);
  description.lfCharSet = DEFAULT_CHARSET;
  const std::wstring face = Wide(kDialogFontName);
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  const HFONT font = CreateFontIndirectW(&description);
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(screen, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                        &letters);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return {static_cast<double>((letters.cx / 26 + 1) / 2), static_cast<double>(metrics.tmHeight)};
}

// A font is not exactly proportional to its size, so the pixels of a scaled layout
// are allowed a small part of the value; an unscaled layout is off by a third.
constexpr double kToleratedPart = 0.06;
constexpr double kToleratedPixels = 2.0;

void ExpectNear(const char* edge, long actual, double expected) {
  EXPECT_LE(std::abs(static_cast<double>(actual) - expected),
            kToleratedPixels + kToleratedPart * std::abs(expected))
      << edge << " is " << actual << ", the table at this scale gives " << expected;
}

RECT PlaceInClientArea(HWND dialog, HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

bool ShowsText(ControlRole role) {
  return role == ControlRole::kLabel || role == ControlRole::kButton ||
         role == ControlRole::kDefaultButton;
}

// The text in the control's own font is no wider than the control.
void ExpectTextFits(HWND control, std::string_view text) {
  const std::wstring wide = Wide(text);
  const HDC context = GetDC(control);
  const HGDIOBJ previous =
      SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  RECT client{};
  GetClientRect(control, &client);
  EXPECT_LE(size.cx, client.right) << "the text is cut";
}

// Every control of the table against its place at this DPI, and its text whole.
void ExpectLaidOutAt(HWND dialog, std::span<const ControlDescription> controls, UINT dpi) {
  const BaseUnits units = BaseUnitsAt96Dpi();
  const double scale = dpi / 96.0;
  for (const ControlDescription& control : controls) {
    SCOPED_TRACE(std::string(control.name) + " at " + std::to_string(dpi) + " DPI");
    const HWND child = GetDlgItem(dialog, control.id);
    ASSERT_NE(child, nullptr);
    const RECT place = PlaceInClientArea(dialog, child);
    const DialogRect& table = control.place;
    ExpectNear("left", place.left, table.x * units.x / 4 * scale);
    ExpectNear("top", place.top, table.y * units.y / 8 * scale);
    if (control.role != ControlRole::kProgramIcon) {  // a static icon takes the icon's size
      ExpectNear("width", place.right - place.left, table.width * units.x / 4 * scale);
      ExpectNear("height", place.bottom - place.top, table.height * units.y / 8 * scale);
    }
    if (ShowsText(control.role)) ExpectTextFits(child, control.text);
  }
}

class DpiAtStart : public MainWindowTest {};

TEST_F(DpiAtStart, MainWindowIsLaidOutForTheDisplaysScale) {
  EXPECT_EQ(GetDpiForWindow(Main()), DisplayDpi()) << "the program declares its DPI awareness";
  ExpectLaidOutAt(Main(), kMainWindowControls, DisplayDpi());
}

// The About box as it opens from the menu, measured before it is closed.
void ExpectAboutBoxLaidOutAt(HWND main_window, UINT dpi) {
  DialogHelper helper(kAboutCaptionW.data(), [dpi](HWND box) {
    ExpectLaidOutAt(box, kAboutBoxControls, dpi);
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  SendMessageW(main_window, WM_COMMAND, MAKEWPARAM(kAboutCommand, 0), 0);
  EXPECT_TRUE(helper.Appeared());
}

TEST_F(DpiAtStart, AboutBoxIsLaidOutForTheDisplaysScale) {
  ExpectAboutBoxLaidOutAt(Main(), DisplayDpi());
}

// What the system sends when the window is dragged onto a monitor of another scale:
// the new DPI and the window's rectangle scaled to it.
class DpiChange : public MainWindowTest {
 protected:
  UINT MoveToOneAndAHalfTimesTheScale() {
    const UINT dpi = GetDpiForWindow(Main()) * 3 / 2;
    RECT window{};
    GetWindowRect(Main(), &window);
    suggested_ = {window.left + 10, window.top + 10,
                  window.left + 10 + (window.right - window.left) * 3 / 2,
                  window.top + 10 + (window.bottom - window.top) * 3 / 2};
    SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested_));
    PumpMessages();
    return dpi;
  }

  RECT suggested_{};
};

TEST_F(DpiChange, MainWindowTakesTheSuggestedRectangleAndLaysItselfOutAnew) {
  const UINT dpi = MoveToOneAndAHalfTimesTheScale();
  RECT window{};
  GetWindowRect(Main(), &window);
  EXPECT_EQ(window.left, suggested_.left);
  EXPECT_EQ(window.top, suggested_.top);
  EXPECT_EQ(window.right, suggested_.right);
  EXPECT_EQ(window.bottom, suggested_.bottom);
  ExpectLaidOutAt(Main(), kMainWindowControls, dpi);
}

TEST_F(DpiChange, ListExtentIsMeasuredAnewInTheNewFont) {
  const std::wstring wide_path = L"C:\\" + std::wstring(200, L'W') + L".syx";
  OpenPicking({wide_path, L"C:\\V\\short.syx"});
  const auto before = static_cast<double>(SendMessageW(List(), LB_GETHORIZONTALEXTENT, 0, 0));
  ASSERT_GT(before, 0.0);
  MoveToOneAndAHalfTimesTheScale();
  ExpectNear("extent", static_cast<long>(SendMessageW(List(), LB_GETHORIZONTALEXTENT, 0, 0)),
             before * 1.5);
}

TEST_F(DpiChange, AboutBoxOpensAtTheScaleTheWindowMovedTo) {
  const UINT dpi = MoveToOneAndAHalfTimesTheScale();
  ExpectAboutBoxLaidOutAt(Main(), dpi);
}

}  // namespace
}  // namespace opalwing::shell::testing
