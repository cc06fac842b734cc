// Long paths can be scrolled into view: the list's horizontal extent follows its
// widest entry, so the template's horizontal scroll bar shows when it is needed.
#include <algorithm>

#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"

namespace opalwing::shell::testing {
namespace {

// Reads the list's scrolling state straight from the control, so the tests compare what Windows
// holds with widths measured here. Lengths are in pixels.
class ListExtent : public MainWindowTest {
 protected:
  // A list box does not work out this width from its entries; it reports what was last set with
  // LB_SETHORIZONTALEXTENT, so the value shows whether the program kept it up to date.
  int Extent() const {
    return static_cast<int>(SendMessageW(List(), LB_GETHORIZONTALEXTENT, 0, 0));
  }
  // A client rectangle starts at 0, so its right edge is the width.
  int ClientWidth() const {
    RECT client{};
    GetClientRect(List(), &client);
    return client.right;
  }
  // Element 0 of rgstate describes the scroll bar as a whole, the later ones its arrows and shaft.
  // cbSize has to be set or the call fails.
  bool ScrollBarShown() const {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    GetScrollBarInfo(List(), OBJID_HSCROLL, &info);
    return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
  }
  // A context from GetDC starts with the system font, so the list's own font is selected before
  // measuring; otherwise the width would belong to another typeface. The previous font goes back
  // before the context is released.
  int TextWidth(const std::wstring& text) const {
    const HDC context = GetDC(List());
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(List(), context);
    return size.cx;
  }
  // The 120 letters are there to make the entry wider than the list's client area.
  const std::wstring long_path_ = L"C:\\Users\\Someone\\Music\\Synthesizers\\Yamaha\\" +
                                  std::wstring(120, L'x') + L"\\Factory Bank.syx";
};

TEST_F(ListExtent, ShortPathsNeedNoScrollBar) {
  OpenPicking({L"C:\\V\\A.syx", L"C:\\V\\B.syx"});
  EXPECT_LT(Extent(), ClientWidth());
  EXPECT_FALSE(ScrollBarShown());
}

TEST_F(ListExtent, ALongPathShowsTheScrollBarAndCanBeScrolledToItsEnd) {
  OpenPicking({L"C:\\V\\A.syx", long_path_});
  EXPECT_GE(Extent(), TextWidth(long_path_));
  EXPECT_GT(Extent(), ClientWidth());
  EXPECT_TRUE(ScrollBarShown());
  // SB_RIGHT asks for the far end; a position above 0 shows that the list really moved.
  SendMessageW(List(), WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_GT(GetScrollPos(List(), SB_HORZ), 0);
}

TEST_F(ListExtent, ShrinksWhenTheLongPathIsRemoved) {
  OpenPicking({L"C:\\V\\A.syx", long_path_});
  const auto entries = ListEntries();
  const auto long_one = std::find(entries.begin(), entries.end(), long_path_) - entries.begin();
  // Both entries come in selected; a plain click leaves just the long one selected, so the short
  // path survives the removal.
  ClickEntry(static_cast<int>(long_one));
  // The answerer has to be waiting before the click, because ClickButton does not return while the
  // question is open.
  MessageBoxAnswerer yes(Wide(kRemoveQuestion.caption), IDYES);
  ClickButton(kRemoveId);
  ASSERT_TRUE(yes.Seen().appeared);
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>{L"C:\\V\\A.syx"});
  EXPECT_LT(Extent(), ClientWidth());
  EXPECT_FALSE(ScrollBarShown());
}

TEST_F(ListExtent, IsZeroAfterClearList) {
  OpenPicking({long_path_});
  MessageBoxAnswerer yes(Wide(kClearListQuestion.caption), IDYES);
  ClickButton(kClearListId);
  ASSERT_TRUE(yes.Seen().appeared);
  EXPECT_EQ(Extent(), 0);
  EXPECT_FALSE(ScrollBarShown());
}

}  // namespace
}  // namespace opalwing::shell::testing
