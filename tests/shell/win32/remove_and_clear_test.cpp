// Remove and Clear List with their yes/no questions, Clear Output, and the
// 0xFFFF range of Select All and Select None.
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "reporting/message_sink.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"
#include "tests/support/case_names.h"

namespace opalwing::shell::testing {
namespace {

const std::vector<std::wstring> kFive{L"C:\\V\\A.syx", L"C:\\V\\B.syx", L"C:\\V\\C.syx",
                                      L"C:\\V\\D.syx", L"C:\\V\\E.syx"};

class RemoveAndClear : public MainWindowTest {
 protected:
  void OpenFive() {
    OpenPicking(kFive);
    ClickEntry(1);
    ClickEntry(3, MK_CONTROL);  // B and D selected
  }
};

void ExpectYesNoQuestion(const SeenMessageBox& seen, const std::wstring& text, HWND owner) {
  ASSERT_TRUE(seen.appeared);
  EXPECT_EQ(seen.text, text);
  EXPECT_EQ(seen.owner, owner);
  EXPECT_TRUE(seen.has_yes);
  EXPECT_TRUE(seen.has_no);
  EXPECT_FALSE(seen.has_cancel);
  EXPECT_FALSE(seen.has_ok);
  EXPECT_TRUE(seen.shows_question_icon);
  EXPECT_TRUE(seen.closed_after_answer);
}

// The two questions through the real message box, answered either way: what the
// list keeps, and that the controls follow it.
struct QuestionCase {
  const char* what;
  int button;
  const YesNoQuestion* question;
  int answer;
  std::vector<std::wstring> entries_left;
  std::vector<int> selected_left;
};

const QuestionCase kQuestionCases[] = {
    {"Remove answered Yes", kRemoveId, &kRemoveQuestion, IDYES,
     {L"C:\\V\\A.syx", L"C:\\V\\C.syx", L"C:\\V\\E.syx"}, {}},
    {"Remove answered No", kRemoveId, &kRemoveQuestion, IDNO, kFive, {1, 3}},
    {"Clear List answered Yes", kClearListId, &kClearListQuestion, IDYES, {}, {}},
    {"Clear List answered No", kClearListId, &kClearListQuestion, IDNO, kFive, {1, 3}},
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.what; }

class Question : public RemoveAndClear, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Question, AsksYesOrNoAndChangesTheListOnlyOnYes) {
  const QuestionCase& c = GetParam();
  OpenFive();
  MessageBoxAnswerer answerer(Wide(c.question->caption), c.answer);
  ClickButton(c.button);
  ExpectYesNoQuestion(answerer.Seen(), Wide(c.question->text), Main());
  EXPECT_EQ(ListEntries(), c.entries_left);
  EXPECT_EQ(SelectedPositions(), c.selected_left);
  const bool any_selected = !c.selected_left.empty();
  EXPECT_EQ(Enabled(kRemoveId), any_selected);
  EXPECT_EQ(Enabled(kConvertButtonId), any_selected);
  EXPECT_EQ(ConvertMenuItemGrayed(), !any_selected);
  EXPECT_EQ(Enabled(kClearListId), !c.entries_left.empty());
  EXPECT_EQ(Enabled(kSelectAllId), !c.entries_left.empty());
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, Question, ::testing::ValuesIn(kQuestionCases),
                         opalwing::testing::NameFromWhat());

TEST_F(RemoveAndClear, RemoveWithNothingSelectedAsksNothing) {
  OpenFive();
  ClickButton(kSelectNoneId);
  MessageBoxAnswerer none(Wide(kRemoveQuestion.caption), IDYES, 300);
  // The button is disabled, so the command comes as a control would send it.
  SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(kRemoveId, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(kRemoveId)));
  EXPECT_FALSE(none.Seen().appeared);
  EXPECT_EQ(ListEntries().size(), 5u);
}

TEST_F(RemoveAndClear, RemoveTakesAtMost1024SelectedEntries) {
  HideForFloodOfChanges();
  std::vector<std::wstring> paths;
  for (int i = 0; i < 1030; ++i) {
    wchar_t path[32];
    swprintf(path, 32, L"C:\\V\\%04d.syx", i);
    paths.push_back(path);
  }
  OpenPicking(paths);
  MessageBoxAnswerer yes(Wide(kRemoveQuestion.caption), IDYES);
  ClickButton(kRemoveId);
  ASSERT_TRUE(yes.Seen().appeared);
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>(paths.begin() + 1024, paths.end()));
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RemoveAndClear, ClearOutputEmptiesThePaneOnly) {
  OpenFive();
  OutputMessage("A line for the pane\r\n");
  const auto log_before = LogBytes();
  ASSERT_FALSE(PaneText().empty());
  ClickButton(kClearOutputId);
  EXPECT_TRUE(PaneText().empty());
  EXPECT_EQ(ListEntries().size(), 5u);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(Enabled(kRemoveId));
  EXPECT_EQ(LogBytes(), log_before) << "the log is not touched";
  OutputMessage("Next\r\n");
  EXPECT_EQ(PaneText(), L"Next\r\n");
}

// More entries than the range covers: set up directly, then the buttons.
class SelectRange : public MainWindowTest {
 protected:
  static constexpr int kEntries = 65538;
  void SetUp() override {
    MainWindowTest::SetUp();
    HideForFloodOfChanges();
    for (int i = 0; i < kEntries; ++i) {
      wchar_t text[16];
      swprintf(text, 16, L"%06d", i);
      SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(List(), LB_SETSEL, TRUE, -1);  // everything selected
    ASSERT_EQ(SendMessageW(List(), LB_GETCOUNT, 0, 0), kEntries);
  }
  bool IsSelected(int position) const {
    return SendMessageW(List(), LB_GETSEL, static_cast<WPARAM>(position), 0) > 0;
  }
};

TEST_F(SelectRange, SelectNoneDeselectsPositions0To65535Only) {
  // Enable the buttons as a selection change would.
  SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(kFileListId, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(List()));
  ClickButton(kSelectNoneId);
  EXPECT_FALSE(IsSelected(0));
  EXPECT_FALSE(IsSelected(65535));
  EXPECT_TRUE(IsSelected(65536));
  EXPECT_TRUE(IsSelected(65537));
  EXPECT_EQ(SendMessageW(List(), LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_TRUE(Enabled(kSelectNoneId)) << "two entries are still selected";
}

TEST_F(SelectRange, SelectAllSelectsPositions0To65535Only) {
  SendMessageW(List(), LB_SETSEL, FALSE, -1);
  SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(kFileListId, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(List()));
  ClickButton(kSelectAllId);
  EXPECT_TRUE(IsSelected(0));
  EXPECT_TRUE(IsSelected(65535));
  EXPECT_FALSE(IsSelected(65536));
  EXPECT_FALSE(IsSelected(65537));
  EXPECT_TRUE(Enabled(kSelectAllId)) << "two entries are still not selected";
}

}  // namespace
}  // namespace opalwing::shell::testing
