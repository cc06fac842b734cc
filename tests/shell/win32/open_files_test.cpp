// Open: the output pane emptied first, the file-open dialog asked for several files
// of the two types, each chosen path added selected at its sorted place.
#include <objbase.h>

#include "fake_file_dialog.h"
#include "main_window_fixture.h"
#include "reporting/message_sink.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"

namespace opalwing::shell::testing {
namespace {

class OpenFiles : public MainWindowTest {};

TEST_F(OpenFiles, AsksForSeveralSysexFilesWithoutAnOwner) {
  OpenPicking({L"C:\\Voices\\Brass.syx"});
  const FileDialogRecord& record = FakeFileDialogRecord();
  EXPECT_EQ(record.created, 1);
  // The order counts as well: the SysEx filter comes first, then the one for all files.
  EXPECT_EQ(record.file_types,
            (std::vector<std::pair<std::wstring, std::wstring>>{
                {Wide(kSysexFilesFilterName), Wide(kSysexFilesPattern)},
                {Wide(kAllFilesFilterName), Wide(kAllFilesPatternWindows)}}));
  EXPECT_TRUE(record.options_read);
  EXPECT_NE(record.options_set & FOS_ALLOWMULTISELECT, 0u);
  // With the multiple-selection flag masked out, the rest must equal the defaults exactly, so a
  // lost default fails as surely as an extra option.
  EXPECT_EQ(record.options_set & ~FOS_ALLOWMULTISELECT,
            static_cast<FILEOPENDIALOGOPTIONS>(FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST |
                                               FOS_NOCHANGEDIR))
      << "the dialog's own defaults are kept";
  EXPECT_TRUE(record.shown);
  EXPECT_EQ(record.owner, nullptr);
}

// What a fresh initialisation on the thread says: S_OK when COM was not initialised,
// S_FALSE when it already was. The probe undoes itself.
HRESULT ProbeComOnThisThread() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE is a success code too and also has to be balanced by CoUninitialize. A failed call,
  // such as one on a thread with another threading model, added nothing to undo.
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

TEST_F(OpenFiles, ReleasesEverythingAndLeavesComAsItFoundIt) {
  // Compares with the state found before the command instead of a fixed value, since the thread
  // may or may not have COM initialised already. An initialisation left unbalanced would turn S_OK
  // into S_FALSE.
  const HRESULT before = ProbeComOnThisThread();
  OpenPicking({L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx"});
  EXPECT_EQ(FakeFileDialogRecord().outstanding_references, 0);
  EXPECT_EQ(ProbeComOnThisThread(), before);
}

TEST_F(OpenFiles, EmptiesTheOutputPaneFirstEvenWhenCancelled) {
  OutputMessage("Something said before\r\n");
  ASSERT_FALSE(PaneText().empty());
  FileDialogPicks cancelled;
  cancelled.cancel = true;
  // Runs while the dialog is up, which is what shows that the pane is emptied before it and not
  // after. The check after the command alone could not tell the two apart.
  cancelled.while_shown = [this] { EXPECT_TRUE(PaneText().empty()); };
  UseFakeFileDialog(cancelled);
  ChooseMenuCommand(kOpenCommand);
  EXPECT_TRUE(FakeFileDialogRecord().shown);
  EXPECT_TRUE(PaneText().empty());
  EXPECT_TRUE(ListEntries().empty());
  EXPECT_EQ(FakeFileDialogRecord().outstanding_references, 0);
}

TEST_F(OpenFiles, CancellingLeavesTheListAsItWas) {
  OpenPicking({L"C:\\Voices\\B.syx", L"C:\\Voices\\A.syx"});
  // Both files come in selected; the click narrows the selection to A, a state that differs from a
  // fresh Open and would reveal any change made by the cancelled one.
  ClickEntry(0);
  FileDialogPicks cancelled;
  cancelled.cancel = true;
  UseFakeFileDialog(cancelled);
  ChooseMenuCommand(kOpenCommand);
  EXPECT_EQ(ListEntries(), (std::vector<std::wstring>{L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx"}));
  EXPECT_EQ(SelectedPositions(), std::vector<int>{0});
}

TEST_F(OpenFiles, OneChosenFileComesInSelected) {
  OpenPicking({L"C:\\Voices\\Brass.syx"});
  // With one pick the program takes the single result and leaves the result array alone; the next
  // test covers the other way.
  EXPECT_TRUE(FakeFileDialogRecord().asked_for_single_result);
  EXPECT_FALSE(FakeFileDialogRecord().asked_for_results);
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>{L"C:\\Voices\\Brass.syx"});
  EXPECT_EQ(SelectedPositions(), std::vector<int>{0});
}

TEST_F(OpenFiles, SeveralChosenFilesComeThroughTheResultArraySortedAndSelected) {
  OpenPicking({L"C:\\Voices\\c.syx", L"C:\\Voices\\A.syx", L"C:\\Voices\\b.syx"});
  EXPECT_TRUE(FakeFileDialogRecord().asked_for_results);
  // Sorted without regard to case.
  EXPECT_EQ(ListEntries(), (std::vector<std::wstring>{L"C:\\Voices\\A.syx", L"C:\\Voices\\b.syx",
                                                      L"C:\\Voices\\c.syx"}));
  // Picked in the order c, A, b, the files must all stay selected although inserting A and b moves
  // c from position 0 to 2.
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1, 2}));
}

TEST_F(OpenFiles, AddsToAListThatHoldsEntriesSelectingOnlyTheNewOnesAndKeepingDuplicates) {
  OpenPicking({L"C:\\Voices\\B.syx", L"C:\\Voices\\D.syx", L"C:\\Voices\\F.syx"});
  // Open selected all three, so the selection is cleared before F is clicked. That leaves one old
  // entry selected and two not, and both kinds must keep their state.
  ClickButton(kSelectNoneId);
  ClickEntry(2);  // F selected, B and D not
  OpenPicking({L"C:\\Voices\\E.syx", L"C:\\Voices\\A.syx", L"C:\\Voices\\D.syx"});
  // F moves from position 2 to 5 as the new entries go in before it, and its selection has to move
  // along. D appears twice because duplicates are kept.
  EXPECT_EQ(ListEntries(),
            (std::vector<std::wstring>{L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx",
                                       L"C:\\Voices\\D.syx", L"C:\\Voices\\D.syx",
                                       L"C:\\Voices\\E.syx", L"C:\\Voices\\F.syx"}));
  std::vector<int> selected = SelectedPositions();
  // A (new), one of the two D (the new one), E (new), F (selected before).
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_EQ(selected[0], 0);
  // The two D have the same text, so sorting does not say which comes first: the new, selected one
  // may be at 2 or 3. The size check above rules out both being selected.
  EXPECT_TRUE(selected[1] == 2 || selected[1] == 3);
  EXPECT_EQ(selected[2], 4);
  EXPECT_EQ(selected[3], 5);
}

TEST_F(OpenFiles, SkipsAnItemWithoutAFileSystemPath) {
  FileDialogPicks picks;
  // nullopt stands for a chosen item that has no path. It sits between two good ones to show that
  // the loop goes on after skipping it and that its reference is released as well.
  picks.items = {L"C:\\Voices\\A.syx", std::nullopt, L"C:\\Voices\\B.syx"};
  UseFakeFileDialog(picks);
  ChooseMenuCommand(kOpenCommand);
  EXPECT_EQ(ListEntries(), (std::vector<std::wstring>{L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx"}));
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1}));
  EXPECT_EQ(FakeFileDialogRecord().outstanding_references, 0);
}

TEST_F(OpenFiles, CommandNumber1001OpensAsWell) {
  FileDialogPicks picks;
  picks.items = {L"C:\\Voices\\A.syx"};
  UseFakeFileDialog(picks);
  // Sends the alternative command number straight to the window; the result must be the same as
  // with kOpenCommand.
  ChooseMenuCommand(kOpenAltCommand);
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>{L"C:\\Voices\\A.syx"});
}

TEST_F(OpenFiles, KeepsTheMainWindowUsableWhileTheDialogIsShown) {
  OpenPicking({L"C:\\Voices\\A.syx", L"C:\\Voices\\B.syx"});
  FileDialogPicks picks;
  picks.items = {L"C:\\Voices\\C.syx"};
  // A and B are selected when the dialog opens, and the callback clears them through the main
  // window's own button. Had the program disabled its window or restored an earlier selection
  // afterwards, positions 0 or 1 would show up in the final check.
  picks.while_shown = [this] {
    EXPECT_TRUE(IsWindowEnabled(Main()));
    ClickButton(kSelectNoneId);  // runs while the dialog is up
  };
  UseFakeFileDialog(picks);
  ChooseMenuCommand(kOpenCommand);
  EXPECT_EQ(SelectedPositions(), std::vector<int>{2}) << "only C, added after the dialog closed";
}

TEST_F(OpenFiles, TakesNonAsciiPathsAsTheDialogGivesThem) {
  // Mixes an accented letter, Cyrillic and a character beyond U+FFFF, which takes two wchar_t. A
  // detour through a single ANSI code page would lose at least one of them.
  const std::wstring path = L"C:\\Kl\u00E4nge\\\u0421\u0438\u043D\u0442 \U0001F3B9.syx";
  OpenPicking({path});
  EXPECT_EQ(ListEntries(), std::vector<std::wstring>{path});
}

}  // namespace
}  // namespace opalwing::shell::testing
