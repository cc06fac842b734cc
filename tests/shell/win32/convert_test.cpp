// The batch conversion through the Convert button, the Convert menu item and a
// double-click: every selected entry in list order, each deselected before its
// run, at most 1024 per command, files written beside each input.
#include <algorithm>

#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "shell/common/command_ids.h"
#include "shell/win32/edit_control_pane.h"

namespace opalwing::shell::testing {
namespace {

class Convert : public MainWindowTest {
 protected:
  std::wstring OpeningLine(const std::filesystem::path& path) const {
    return L"Opening File '" + path.native() + L"'\r\n";
  }
  std::wstring OpenFailure(const std::filesystem::path& path) const {
    return L"\n***ERROR - Unable to open file '" + path.native() + L"'\r\n";
  }
  std::uintmax_t SizeOf(const std::wstring& name) const {
    std::error_code error;
    const auto size = std::filesystem::file_size(Folder() / name, error);
    return error ? 0 : size;
  }
  // Where each text first stands in the pane, in the order given; npos if absent.
  std::vector<std::size_t> PlacesInPane(const std::vector<std::wstring>& texts) const {
    const std::wstring pane = PaneText();
    std::vector<std::size_t> places;
    for (const auto& text : texts) places.push_back(pane.find(text));
    return places;
  }
  std::vector<std::string> LoggedOpeningLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : LogEntries(LogBytes())) {
      if (entry.starts_with("Opening File '")) lines.push_back(entry);
    }
    return lines;
  }
};

bool Ascending(const std::vector<std::size_t>& places) {
  return std::find(places.begin(), places.end(), std::wstring::npos) == places.end() &&
         std::is_sorted(places.begin(), places.end());
}

TEST_F(Convert, TheButtonConvertsEverySelectedEntryInListOrderIncludingAMissingFile) {
  const auto bank = WriteBank(L"Factory.syx");
  const auto missing = Folder() / L"Gone.syx";
  const auto single = WriteSingleVoice(L"Lead.syx", "LEAD 1");
  OpenPicking({single.native(), missing.native(), bank.native()});
  ASSERT_EQ(ListEntries(), (std::vector<std::wstring>{bank, missing, single}));

  ClickButton(kConvertButtonId);

  EXPECT_TRUE(SelectedPositions().empty()) << "each taken entry ends deselected";
  EXPECT_TRUE(Ascending(PlacesInPane(
      {OpeningLine(bank), OpeningLine(missing), OpenFailure(missing), OpeningLine(single)})))
      << ToUtf8(PaneText());
  EXPECT_EQ(SizeOf(L"DX9_Factory_1.syx"), 4104u);
  EXPECT_EQ(SizeOf(L"DX9_Factory_2.syx"), 4104u);
  EXPECT_GT(SizeOf(L"DX9_Factory_1.txt"), 0u);
  EXPECT_GT(SizeOf(L"DX9_Factory_2.txt"), 0u);
  EXPECT_EQ(SizeOf(L"DX9_Lead.syx"), 163u);
  EXPECT_GT(SizeOf(L"DX9_Lead.txt"), 0u);
  EXPECT_FALSE(std::filesystem::exists(Folder() / L"DX9_Gone.syx"));
  EXPECT_EQ(LoggedOpeningLines(),
            (std::vector<std::string>{ToUtf8(OpeningLine(bank)), ToUtf8(OpeningLine(missing)),
                                      ToUtf8(OpeningLine(single))}));
}

// Stands in for the program's pane while a batch runs, passing every message on to
// the real one, and notes the list's selection the moment each run announces its file.
class SelectionAtOpeningSpy final : public opalwing::OutputPane {
 public:
  explicit SelectionAtOpeningSpy(HWND list) : list_(list) {}
  int LineCount() const override { return pane_.LineCount(); }
  void Clear() override { pane_.Clear(); }
  void InsertAtCaret(std::string_view text) override {
    if (text.starts_with("Opening File '")) {
      std::vector<bool> selected;
      const auto count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        selected.push_back(SendMessageW(list_, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
      }
      seen_.push_back(selected);
    }
    pane_.InsertAtCaret(text);
  }
  const std::vector<std::vector<bool>>& SelectionAtEachOpening() const { return seen_; }

 private:
  HWND list_;
  OutputPane& pane_ = ProgramOutputPane();
  std::vector<std::vector<bool>> seen_;
};

TEST_F(Convert, DeselectsEachEntryBeforeItsConversionStarts) {
  const auto first = WriteSingleVoice(L"A.syx", "A");
  const auto missing = Folder() / L"B.syx";
  const auto third = WriteSingleVoice(L"C.syx", "C");
  OpenPicking({first.native(), missing.native(), third.native()});
  SelectionAtOpeningSpy spy(List());
  opalwing::InstallOutputPane(&spy);
  ClickButton(kConvertButtonId);
  InstallOutputPane(&ProgramOutputPane());
  EXPECT_EQ(spy.SelectionAtEachOpening(),
            (std::vector<std::vector<bool>>{{false, true, true},
                                            {false, false, true},
                                            {false, false, false}}));
}

TEST_F(Convert, LeavesUnselectedEntriesAloneAndRefreshesTheControls) {
  const auto first = WriteSingleVoice(L"A.syx", "A");
  const auto second = WriteSingleVoice(L"B.syx", "B");
  OpenPicking({first.native(), second.native()});
  ClickEntry(1);
  ClickButton(kConvertButtonId);
  EXPECT_EQ(PaneText().find(OpeningLine(first)), std::wstring::npos);
  EXPECT_NE(PaneText().find(OpeningLine(second)), std::wstring::npos);
  EXPECT_TRUE(std::filesystem::exists(Folder() / L"DX9_B.syx"));
  EXPECT_FALSE(std::filesystem::exists(Folder() / L"DX9_A.syx"));
  EXPECT_TRUE(SelectedPositions().empty());
  EXPECT_FALSE(Enabled(kConvertButtonId));
  EXPECT_FALSE(Enabled(kRemoveId));
  EXPECT_FALSE(Enabled(kSelectNoneId));
  EXPECT_TRUE(Enabled(kSelectAllId));
  EXPECT_TRUE(Enabled(kClearListId));
  EXPECT_TRUE(ConvertMenuItemGrayed());
}

TEST_F(Convert, TheMenuItemConvertsTheSelection) {
  const auto single = WriteSingleVoice(L"Brass.syx", "BRASS 1");
  OpenPicking({single.native()});
  ASSERT_FALSE(ConvertMenuItemGrayed());
  ChooseMenuCommand(kConvertMenuCommand);
  EXPECT_NE(PaneText().find(OpeningLine(single)), std::wstring::npos);
  EXPECT_EQ(SizeOf(L"DX9_Brass.syx"), 163u);
  EXPECT_TRUE(ConvertMenuItemGrayed());
}

TEST_F(Convert, ADoubleClickConvertsTheClickedEntryAlone) {
  const auto first = WriteSingleVoice(L"A.syx", "A");
  const auto second = WriteSingleVoice(L"B.syx", "B");
  const auto third = WriteSingleVoice(L"C.syx", "C");
  OpenPicking({first.native(), second.native(), third.native()});
  DoubleClickEntry(1);
  EXPECT_EQ(PaneText().find(OpeningLine(first)), std::wstring::npos);
  EXPECT_NE(PaneText().find(OpeningLine(second)), std::wstring::npos);
  EXPECT_EQ(PaneText().find(OpeningLine(third)), std::wstring::npos);
  EXPECT_TRUE(SelectedPositions().empty());
}

TEST_F(Convert, AShiftDoubleClickConvertsTheWholeSelectionIncludingAMissingFile) {
  const auto first = WriteSingleVoice(L"A.syx", "A");
  const auto missing = Folder() / L"B missing.syx";
  const auto third = WriteBank(L"C.syx");
  const auto fourth = WriteSingleVoice(L"D.syx", "D");
  OpenPicking({first.native(), missing.native(), third.native(), fourth.native()});
  ClickEntry(0);
  DoubleClickEntry(2, MK_SHIFT);  // the selection A to C, and the double-click
  EXPECT_TRUE(Ascending(PlacesInPane({OpeningLine(first), OpeningLine(missing),
                                      OpenFailure(missing), OpeningLine(third)})))
      << ToUtf8(PaneText());
  EXPECT_EQ(PaneText().find(OpeningLine(fourth)), std::wstring::npos);
  EXPECT_EQ(SizeOf(L"DX9_A.syx"), 163u);
  EXPECT_EQ(SizeOf(L"DX9_C_1.syx"), 4104u);
  EXPECT_TRUE(SelectedPositions().empty());
}

TEST_F(Convert, TheSameFileAddedTwiceIsConvertedTwice) {
  const auto single = WriteSingleVoice(L"Twice.syx", "TWICE");
  OpenPicking({single.native()});
  OpenPicking({single.native()});
  ClickButton(kConvertButtonId);
  EXPECT_EQ(LoggedOpeningLines().size(), 2u);
}

TEST_F(Convert, WithNothingSelectedConvertsNothingAndRefreshes) {
  OpenPicking({L"C:\\Voices\\A.syx"});
  ClickButton(kSelectNoneId);
  ChooseMenuCommand(kConvertMenuCommand);
  EXPECT_TRUE(PaneText().empty());
  EXPECT_TRUE(LoggedOpeningLines().empty());
}

TEST_F(Convert, TakesAtMost1024SelectedEntriesPerCommand) {
  HideForFloodOfChanges();
  std::vector<std::wstring> paths;
  for (int i = 0; i < 1030; ++i) {
    wchar_t name[32];
    swprintf(name, 32, L"m%04d.syx", i);
    paths.push_back((Folder() / name).native());  // none of them exists
  }
  OpenPicking(paths);
  ASSERT_EQ(SelectedPositions().size(), 1030u);

  ClickButton(kConvertButtonId);
  std::vector<int> still_selected;
  for (int i = 1024; i < 1030; ++i) still_selected.push_back(i);
  EXPECT_EQ(SelectedPositions(), still_selected);
  const auto opened = LoggedOpeningLines();
  ASSERT_EQ(opened.size(), 1024u);
  EXPECT_EQ(opened.front(), ToUtf8(OpeningLine(paths.front())));
  EXPECT_EQ(opened.back(), ToUtf8(OpeningLine(paths[1023])));

  ClickButton(kConvertButtonId);  // the next command goes on with the rest
  EXPECT_TRUE(SelectedPositions().empty());
  EXPECT_EQ(LoggedOpeningLines().size(), 1030u);
}

TEST_F(Convert, WritesBesideANonAsciiInputAndShowsItsPathExactly) {
  std::filesystem::create_directory(Folder() / L"Kl\u00E4nge");
  const auto single =
      WriteSingleVoice(L"Kl\u00E4nge\\\u0421\u0438\u043D\u0442 \U0001F3B9.Pad.syx", "SYNTH");
  OpenPicking({single.native()});
  ClickButton(kConvertButtonId);
  EXPECT_NE(PaneText().find(OpeningLine(single)), std::wstring::npos) << ToUtf8(PaneText());
  EXPECT_EQ(SizeOf(L"Kl\u00E4nge\\DX9_\u0421\u0438\u043D\u0442 \U0001F3B9.syx"), 163u);
  EXPECT_EQ(LoggedOpeningLines(), std::vector<std::string>{ToUtf8(OpeningLine(single))});
}

TEST_F(Convert, KeepsDotsInFolderNamesAndCutsTheFileNameAtItsFirstDot) {
  std::filesystem::create_directory(Folder() / L"My.Voices");
  const auto single = WriteSingleVoice(L"My.Voices\\Brass.Pad.Low.syx", "BRASS");
  OpenPicking({single.native()});
  ClickButton(kConvertButtonId);
  EXPECT_EQ(SizeOf(L"My.Voices\\DX9_Brass.syx"), 163u);
  EXPECT_GT(SizeOf(L"My.Voices\\DX9_Brass.txt"), 0u);
}

TEST_F(Convert, ReplacesOutputFilesLeftByAnEarlierConversion) {
  const auto single = WriteSingleVoice(L"Brass.syx", "BRASS");
  {
    std::vector<std::uint8_t> stale(5000, 0x55);
    const HANDLE file = CreateFileW((Folder() / L"DX9_Brass.syx").c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, stale.data(), 5000, &written, nullptr);
    CloseHandle(file);
  }
  OpenPicking({single.native()});
  ClickButton(kConvertButtonId);
  EXPECT_EQ(SizeOf(L"DX9_Brass.syx"), 163u);
}

// A pane that notes whether the wait cursor stands at each message.
class CursorAtEachMessage final : public opalwing::OutputPane {
 public:
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view) override {
    busy.push_back(GetCursor() == LoadCursorW(nullptr, IDC_WAIT));
  }
  std::vector<bool> busy;
};

TEST_F(Convert, ShowsTheWaitCursorUntilTheLastFileIsDone) {
  const auto first = WriteSingleVoice(L"A.syx", "A");
  const auto second = WriteBank(L"B.syx");
  OpenPicking({first.native(), second.native()});
  const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  CursorAtEachMessage pane;
  InstallOutputPane(&pane);
  ClickButton(kConvertButtonId);
  InstallOutputPane(&ProgramOutputPane());
  ASSERT_GE(pane.busy.size(), 2u);
  EXPECT_TRUE(std::all_of(pane.busy.begin(), pane.busy.end(), [](bool busy) { return busy; }));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "the cursor before is back";
  SetCursor(before);
}

}  // namespace
}  // namespace opalwing::shell::testing
