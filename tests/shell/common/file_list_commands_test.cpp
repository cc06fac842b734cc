// The list commands against a list in memory: what each leaves in the list and its
// selection, which question it asks, and how it leaves the buttons and the Convert
// menu item.
#include "shell/common/file_list_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/common/command_ids.h"
#include "shell/common/control_state.h"
#include "tests/shell/common/described_file_list.h"
#include "tests/support/case_names.h"
#include "tests/support/memory_pane.h"

namespace opalwing::shell::testing {
namespace {

// Which of the list buttons and the Convert menu item are enabled.
struct Controls {
  bool select_all, select_none, remove, clear_list, convert_button, convert_menu;
  friend bool operator==(const Controls&, const Controls&) = default;
};

void PrintTo(const Controls& c, std::ostream* out) {
  *out << "{select_all " << c.select_all << ", select_none " << c.select_none << ", remove "
       << c.remove << ", clear_list " << c.clear_list << ", convert button " << c.convert_button
       << ", convert menu " << c.convert_menu << "}";
}

constexpr Controls kNoEntries{false, false, false, false, false, false};
constexpr Controls kNoneSelected{true, false, false, true, false, false};
constexpr Controls kSomeSelected{true, true, true, true, true, true};
constexpr Controls kAllSelected{false, true, true, true, true, true};

// The window around the list: a file dialog that gives what the case picks, a
// person who answers every question the same way, and a record of what was done.
class ScriptedWindow final : public MainWindowView {
 public:
  ScriptedWindow(std::vector<std::filesystem::path> picks, bool answer)
      : picks_(std::move(picks)), answer_(answer) {}

  std::vector<std::filesystem::path> ChooseFiles() override {
    events_.push_back(pane_cleared_ ? "dialog after pane cleared" : "dialog");
    return picks_;
  }
  bool AskYesNo(const YesNoQuestion& question) override {
    events_.push_back(std::string("asked ") + question.caption + ": " + question.text);
    return answer_;
  }
  void ClearOutputPane() override { pane_cleared_ = true; }
  void EnableControl(int control_id, bool enabled) override {
    if (!enabled && control_id == focused_) {
      ADD_FAILURE() << control_id << " disabled while it has the focus";
    }
    enabled_[control_id] = enabled;
  }
  void EnableMenuItem(int command, bool enabled) override { enabled_[-command] = enabled; }
  bool ControlHasFocus(int control_id) const override { return control_id == focused_; }
  void FocusNextControl() override {
    events_.push_back("focus moved on from " + std::to_string(focused_));
    focused_ = kNoFocus;
  }
  void BeginBusyCommand() override { events_.push_back("busy"); }
  void EndBusyCommand() override { events_.push_back("idle"); }

  static constexpr int kNoFocus = 0;
  void Focus(int control_id) { focused_ = control_id; }

  const std::vector<std::string>& Events() const { return events_; }
  bool PaneCleared() const { return pane_cleared_; }
  // Nothing when the controls were not refreshed.
  std::optional<Controls> Refreshed() const {
    if (enabled_.empty()) return std::nullopt;
    EXPECT_EQ(enabled_.count(kClearOutputId), 0u) << "Clear Output is never touched";
    return Controls{enabled_.at(kSelectAllId),      enabled_.at(kSelectNoneId),
                    enabled_.at(kRemoveId),         enabled_.at(kClearListId),
                    enabled_.at(kConvertButtonId),  enabled_.at(-kConvertMenuCommand)};
  }

 private:
  std::vector<std::filesystem::path> picks_;
  bool answer_;
  bool pane_cleared_ = false;
  int focused_ = kNoFocus;
  std::vector<std::string> events_;
  std::map<int, bool> enabled_;  // menu commands as negative numbers
};

using Command = void (*)(FileListView&, MainWindowView&);

// The batch's results are the conversion tests' concern; here only what it does to
// the list and the window counts.
void ConvertSelected(FileListView& list, MainWindowView& window) {
  ConvertSelectedFiles(list, window);
}

struct CommandCase {
  const char* what;
  Command command;
  const char* before;
  std::vector<std::filesystem::path> picks;
  bool answer;
  const char* after;
  std::vector<std::string> events;
  bool pane_cleared;
  std::optional<Controls> controls;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.what; }

const std::string kRemoveAsked = "asked Remove Items: Remove Selected Items from List ?";
const std::string kClearAsked = "asked Clear: Clear the file list ?";

const CommandCase kCommandCases[] = {
    {"Open into an empty list", OpenFiles, "", {"b", "A", "c"}, true, "A* b* c*",
     {"dialog after pane cleared"}, true, kAllSelected},
    {"Open keeps the selection of the entries already there", OpenFiles, "b c* e",
     {"d", "a", "b"}, true, "a* b b* c* d* e", {"dialog after pane cleared"}, true,
     kSomeSelected},
    {"Open cancelled", OpenFiles, "a b*", {}, true, "a b*", {"dialog after pane cleared"}, true,
     kSomeSelected},
    {"Open cancelled into an empty list", OpenFiles, "", {}, true, "",
     {"dialog after pane cleared"}, true, kNoEntries},
    {"Select All", SelectAllFiles, "a b* c", {}, true, "a* b* c*", {}, false, kAllSelected},
    {"Select All in an empty list", SelectAllFiles, "", {}, true, "", {}, false, kNoEntries},
    {"Select None", SelectNoFiles, "a* b c*", {}, true, "a b c", {}, false, kNoneSelected},
    {"Remove answered Yes", RemoveSelectedFiles, "a b* c d* e", {}, true, "a c e",
     {kRemoveAsked, "busy", "idle"}, false, kNoneSelected},
    {"Remove answered No", RemoveSelectedFiles, "a b* c d* e", {}, false, "a b* c d* e",
     {kRemoveAsked}, false, kSomeSelected},
    {"Remove with nothing selected asks nothing", RemoveSelectedFiles, "a b", {}, true, "a b",
     {}, false, kNoneSelected},
    {"Remove of every entry", RemoveSelectedFiles, "a* b*", {}, true, "",
     {kRemoveAsked, "busy", "idle"}, false,
     kNoEntries},
    {"Clear List answered Yes", ClearFileList, "a b* c", {}, true, "",
     {kClearAsked, "busy", "idle"}, false,
     kNoEntries},
    {"Clear List answered No leaves even the controls", ClearFileList, "a b* c", {}, false,
     "a b* c", {kClearAsked}, false, std::nullopt},
    {"Convert deselects what it took", ConvertSelected, "x* y z*", {}, true, "x y z",
     {"busy", "idle"}, false, kNoneSelected},
    {"Convert with nothing selected", ConvertSelected, "x y", {}, true, "x y", {}, false,
     kNoneSelected},
};

class ListCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ListCommand, LeavesListQuestionsAndControlsAsTheCaseSays) {
  const CommandCase& c = GetParam();
  opalwing::testing::ScopedMemoryPane pane;
  DescribedFileList list(c.before);
  ScriptedWindow window(c.picks, c.answer);
  c.command(list, window);
  EXPECT_EQ(list.Description(), c.after);
  EXPECT_EQ(window.Events(), c.events);
  EXPECT_EQ(window.PaneCleared(), c.pane_cleared);
  EXPECT_EQ(window.Refreshed(), c.controls);
}

INSTANTIATE_TEST_SUITE_P(Commands, ListCommand, ::testing::ValuesIn(kCommandCases),
                         opalwing::testing::NameFromWhat());

// Files named on the command line: added as Open adds chosen ones, with no dialog.
struct AddCase {
  const char* what;
  const char* before;
  std::vector<std::filesystem::path> given;
  const char* after;
  Controls controls;
};

void PrintTo(const AddCase& c, std::ostream* out) { *out << c.what; }

// A folder that is absolute on the system the tests run on.
#ifdef _WIN32
#define OPALWING_W "C:\\w\\"
#else
#define OPALWING_W "/w/"
#endif

const AddCase kAddCases[] = {
    {"into an empty list", "", {OPALWING_W "b", OPALWING_W "A", OPALWING_W "c"},
     OPALWING_W "A* " OPALWING_W "b* " OPALWING_W "c*", kAllSelected},
    {"beside entries that keep their selection",
     OPALWING_W "b " OPALWING_W "c* " OPALWING_W "e", {OPALWING_W "d", OPALWING_W "a", OPALWING_W "b"},
     OPALWING_W "a* " OPALWING_W "b " OPALWING_W "b* " OPALWING_W "c* " OPALWING_W "d* " OPALWING_W "e",
     kSomeSelected},
    {"no names still empties the pane", OPALWING_W "a*", {}, OPALWING_W "a*", kAllSelected},
};

class AddGivenFiles : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddGivenFiles, JoinTheListSelectedAfterThePaneIsEmptied) {
  const AddCase& c = GetParam();
  DescribedFileList list(c.before);
  ScriptedWindow window({"/never/chosen"}, true);
  AddFiles(list, window, c.given);
  EXPECT_EQ(list.Description(), c.after);
  EXPECT_EQ(window.Events(), std::vector<std::string>{}) << "no dialog, no question";
  EXPECT_TRUE(window.PaneCleared());
  EXPECT_EQ(window.Refreshed(), c.controls);
}

INSTANTIATE_TEST_SUITE_P(Commands, AddGivenFiles, ::testing::ValuesIn(kAddCases),
                         opalwing::testing::NameFromWhat());

// The list holds full paths, as the dialog gives them.
TEST(AddFiles, MakesANameRelativeToTheWorkingFolderFull) {
  DescribedFileList list;
  ScriptedWindow window({}, true);
  const std::vector<std::filesystem::path> given = {"Voices/Brass.syx", OPALWING_W "Factory.syx"};
  AddFiles(list, window, given);
  ASSERT_EQ(list.EntryCount(), 2);
  // Where the working folder sorts against the other name depends on where the tests run.
  std::vector<std::filesystem::path> held = {list.EntryPath(0), list.EntryPath(1)};
  std::vector<std::filesystem::path> expected = {OPALWING_W "Factory.syx",
                                                 std::filesystem::current_path() / "Voices/Brass.syx"};
  std::sort(held.begin(), held.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(held, expected);
}

struct FocusCase {
  const char* what;
  Command command;
  const char* before;
  int focused;
  std::vector<std::string> events;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.what; }

const FocusCase kFocusCases[] = {
    {"Convert", ConvertSelected, "x*", kConvertButtonId,
     {"busy", "idle", "focus moved on from 1004"}},
    {"Select All", SelectAllFiles, "a b", kSelectAllId, {"focus moved on from 1002"}},
    {"Select None", SelectNoFiles, "a* b", kSelectNoneId, {"focus moved on from 1006"}},
    {"Remove", RemoveSelectedFiles, "a b*", kRemoveId,
     {kRemoveAsked, "busy", "idle", "focus moved on from 1003"}},
    {"Clear List", ClearFileList, "a b*", kClearListId,
     {kClearAsked, "busy", "idle", "focus moved on from 1005"}},
    {"a button that stays enabled keeps the focus", SelectNoFiles, "a* b", kClearListId, {}},
};

class FocusedButton : public ::testing::TestWithParam<FocusCase> {};

// The fake fails the test when a control is disabled while it has the focus.
TEST_P(FocusedButton, HandsTheFocusOnBeforeItIsDisabled) {
  const FocusCase& c = GetParam();
  opalwing::testing::ScopedMemoryPane pane;
  DescribedFileList list(c.before);
  ScriptedWindow window({}, true);
  window.Focus(c.focused);
  c.command(list, window);
  EXPECT_EQ(window.Events(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Commands, FocusedButton, ::testing::ValuesIn(kFocusCases),
                         opalwing::testing::NameFromWhat());

// Records the list as it stands whenever a message opens a run, so that the test
// sees each entry deselected before its own conversion starts.
class ListAtEachRun final : public OutputPane {
 public:
  explicit ListAtEachRun(const DescribedFileList& list) : list_(list) {}
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view text) override {
    const auto opening = text.find("Opening File '");
    if (opening != std::string_view::npos) seen_.push_back(list_.Description());
    text_ += text;
  }
  const std::vector<std::string>& Seen() const { return seen_; }
  const std::string& Text() const { return text_; }

 private:
  const DescribedFileList& list_;
  std::vector<std::string> seen_;
  std::string text_;
};

TEST(ConvertSelectedFiles, TakesEntriesInListOrderEachDeselectedBeforeItsRun) {
  DescribedFileList list("missing-a* kept missing-b* missing-a*");
  ListAtEachRun pane(list);
  InstallOutputPane(&pane);
  ScriptedWindow window({}, true);
  ConvertSelectedFiles(list, window);
  InstallOutputPane(nullptr);
  // The same path twice is converted twice; a failed run does not stop the batch.
  EXPECT_EQ(pane.Seen(), (std::vector<std::string>{"kept missing-a missing-a* missing-b*",
                                                   "kept missing-a missing-a missing-b*",
                                                   "kept missing-a missing-a missing-b"}));
  EXPECT_EQ(list.Description(), "kept missing-a missing-a missing-b");
}

std::string NumberedEntries(int count, bool selected) {
  std::string entries;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d%s ", i, selected ? "*" : "");
    entries += name;
  }
  return entries;
}

// With 1030 selected, one command takes the 1024 lowest positions; the rest stay
// selected for the next.
TEST(ListCommandLimits, ConvertAndRemoveTakeThe1024LowestSelectedPositions) {
  opalwing::testing::ScopedMemoryPane pane;
  DescribedFileList converted(NumberedEntries(1030, true));
  ScriptedWindow window({}, true);
  ConvertSelectedFiles(converted, window);
  EXPECT_EQ(converted.SelectedPositions(2000), (std::vector<int>{1024, 1025, 1026, 1027, 1028,
                                                                 1029}));
  EXPECT_EQ(window.Refreshed(), kSomeSelected);

  DescribedFileList removed(NumberedEntries(1030, true));
  RemoveSelectedFiles(removed, window);
  EXPECT_EQ(removed.Description(), "f01024* f01025* f01026* f01027* f01028* f01029*");
}

TEST(ListCommandLimits, SelectAllAndNoneReachPosition65535Only) {
  DescribedFileList list(NumberedEntries(65538, false));
  ScriptedWindow window({}, true);
  SelectAllFiles(list, window);
  EXPECT_EQ(list.SelectedCount(), 65536);
  EXPECT_EQ(list.SelectedPositions(70000).back(), 65535);
  EXPECT_EQ(window.Refreshed(), kSomeSelected);
  list.SetRangeSelected(65536, 65537, true);
  SelectNoFiles(list, window);
  EXPECT_EQ(list.SelectedPositions(70000), (std::vector<int>{65536, 65537}));
}

struct StatesCase {
  const char* what;
  int entries;
  int selected;
  ControlStates expected;
};

constexpr StatesCase kStatesCases[] = {
    {"no entries", 0, 0, {false, false, false, false, false}},
    {"entries, none selected", 3, 0, {true, false, false, true, false}},
    {"entries, one selected", 3, 1, {true, true, true, true, true}},
    {"entries, all but one selected", 3, 2, {true, true, true, true, true}},
    {"entries, all selected", 3, 3, {false, true, true, true, true}},
    {"one entry, selected", 1, 1, {false, true, true, true, true}},
    {"beyond the selection range", 65538, 65536, {true, true, true, true, true}},
};

class ControlStatesRule : public ::testing::TestWithParam<StatesCase> {};

TEST_P(ControlStatesRule, EnablesWhatCanAct) {
  const StatesCase& c = GetParam();
  EXPECT_EQ(ComputeControlStates(c.entries, c.selected), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Situations, ControlStatesRule, ::testing::ValuesIn(kStatesCases),
                         opalwing::testing::NameFromWhat());

}  // namespace
}  // namespace opalwing::shell::testing
