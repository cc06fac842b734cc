// The control refresh in the four situations of the file list, reached through the
// window's own commands and mouse clicks.
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"

namespace opalwing::shell::testing {
namespace {

struct States {
  bool select_all, select_none, remove, clear_list, convert_button, convert_menu;
  friend bool operator==(const States&, const States&) = default;
};

void PrintTo(const States& s, std::ostream* out) {
  *out << "{select_all " << s.select_all << ", select_none " << s.select_none << ", remove "
       << s.remove << ", clear_list " << s.clear_list << ", convert button " << s.convert_button
       << ", convert menu " << s.convert_menu << "}";
}

constexpr States kNoEntries{false, false, false, false, false, false};
constexpr States kNoneSelected{true, false, false, true, false, false};
constexpr States kSomeSelected{true, true, true, true, true, true};
constexpr States kAllSelected{false, true, true, true, true, true};

class ControlStates : public MainWindowTest {
 protected:
  States Current() const {
    EXPECT_TRUE(Enabled(kClearOutputId)) << "Clear Output is never touched";
    return States{Enabled(kSelectAllId), Enabled(kSelectNoneId), Enabled(kRemoveId),
                  Enabled(kClearListId), Enabled(kConvertButtonId), !ConvertMenuItemGrayed()};
  }
  void OpenThree() {
    OpenPicking({L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx", L"C:\\Voices\\C.syx"});
  }
};

TEST_F(ControlStates, NoEntriesAtStart) { EXPECT_EQ(Current(), kNoEntries); }

TEST_F(ControlStates, AllSelectedAfterOpen) {
  OpenThree();
  EXPECT_EQ(Current(), kAllSelected);
}

TEST_F(ControlStates, NoneSelectedAfterSelectNone) {
  OpenThree();
  ClickButton(kSelectNoneId);
  EXPECT_TRUE(SelectedPositions().empty());
  EXPECT_EQ(Current(), kNoneSelected);
}

TEST_F(ControlStates, SomeSelectedAfterAClickOnOneEntry) {
  OpenThree();
  ClickButton(kSelectNoneId);
  ClickEntry(1);
  EXPECT_EQ(SelectedPositions(), std::vector<int>{1});
  EXPECT_EQ(Current(), kSomeSelected);
}

TEST_F(ControlStates, FollowCtrlAndShiftClicksInTheList) {
  OpenThree();
  ClickEntry(0);  // a plain click selects that entry alone
  EXPECT_EQ(SelectedPositions(), std::vector<int>{0});
  EXPECT_EQ(Current(), kSomeSelected);
  ClickEntry(2, MK_SHIFT);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Current(), kAllSelected);
  ClickEntry(1, MK_CONTROL);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 2}));
  EXPECT_EQ(Current(), kSomeSelected);
  ClickEntry(0, MK_CONTROL);
  ClickEntry(2, MK_CONTROL);
  EXPECT_TRUE(SelectedPositions().empty());
  EXPECT_EQ(Current(), kNoneSelected);
}

TEST_F(ControlStates, AllSelectedAfterSelectAll) {
  OpenThree();
  ClickButton(kSelectNoneId);
  ClickButton(kSelectAllId);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Current(), kAllSelected);
}

TEST_F(ControlStates, NoEntriesAfterClearList) {
  OpenThree();
  MessageBoxAnswerer yes(L"Clear", IDYES);
  ClickButton(kClearListId);
  ASSERT_TRUE(yes.Seen().appeared);
  EXPECT_EQ(Current(), kNoEntries);
}

TEST_F(ControlStates, NoneSelectedAfterConvertingTheSelection) {
  OpenThree();
  ClickButton(kConvertButtonId);
  EXPECT_EQ(Current(), kNoneSelected);
}

}  // namespace
}  // namespace opalwing::shell::testing
