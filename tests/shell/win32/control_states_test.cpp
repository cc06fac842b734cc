// The control refresh in the four situations of the file list, reached through the
// window's own commands and mouse clicks.
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"
#include "tests/support/case_names.h"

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
 public:
  using MainWindowTest::ClickButton;
  using MainWindowTest::ClickEntry;
  States Current() const {
    EXPECT_TRUE(Enabled(kClearOutputId)) << "Clear Output is never touched";
    return States{Enabled(kSelectAllId), Enabled(kSelectNoneId), Enabled(kRemoveId),
                  Enabled(kClearListId), Enabled(kConvertButtonId), !ConvertMenuItemGrayed()};
  }
  void OpenThree() {
    OpenPicking({L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx", L"C:\\Voices\\C.syx"});
  }
};

// The four situations of the list, reached through the window's own commands and
// clicks: the states land on the right buttons and on the menu item.
struct SituationCase {
  const char* what;
  void (*reach)(ControlStates& test);
  std::vector<int> selected;
  States expected;
};

void PrintTo(const SituationCase& c, std::ostream* out) { *out << c.what; }

class Situation : public ControlStates, public ::testing::WithParamInterface<SituationCase> {};

const SituationCase kSituations[] = {
    {"no entries at start", [](ControlStates&) {}, {}, kNoEntries},
    {"all selected after Open", [](ControlStates& t) { t.OpenThree(); }, {0, 1, 2},
     kAllSelected},
    {"none selected after Select None",
     [](ControlStates& t) {
       t.OpenThree();
       t.ClickButton(kSelectNoneId);
     },
     {}, kNoneSelected},
    {"some selected after a click on one entry",
     [](ControlStates& t) {
       t.OpenThree();
       t.ClickButton(kSelectNoneId);
       t.ClickEntry(1);
     },
     {1}, kSomeSelected},
    {"all selected after Select All",
     [](ControlStates& t) {
       t.OpenThree();
       t.ClickButton(kSelectNoneId);
       t.ClickButton(kSelectAllId);
     },
     {0, 1, 2}, kAllSelected},
    {"no entries after Clear List",
     [](ControlStates& t) {
       t.OpenThree();
       MessageBoxAnswerer yes(Wide(kClearListQuestion.caption), IDYES);
       t.ClickButton(kClearListId);
       EXPECT_TRUE(yes.Seen().appeared);
     },
     {}, kNoEntries},
    {"none selected after converting the selection",
     [](ControlStates& t) {
       t.OpenThree();
       t.ClickButton(kConvertButtonId);
     },
     {}, kNoneSelected},
};

TEST_P(Situation, EnablesTheButtonsAndTheMenuItemThatCanAct) {
  GetParam().reach(*this);
  EXPECT_EQ(SelectedPositions(), GetParam().selected);
  EXPECT_EQ(Current(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OfTheList, Situation, ::testing::ValuesIn(kSituations),
                         opalwing::testing::NameFromWhat());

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

}  // namespace
}  // namespace opalwing::shell::testing
