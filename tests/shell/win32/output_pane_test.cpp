// The output pane is the main window's edit control; the message sink reaches it
// through the pane that the program installs once the main window exists.
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "tests/support/write_faults.h"
#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "shell/common/command_ids.h"
#include "shell/win32/edit_control_pane.h"

namespace opalwing::shell::testing {
namespace {

class OutputPane : public MainWindowTest {
 protected:
  int LineCount() const {
    return static_cast<int>(SendMessageW(Control(kOutputPaneId), EM_GETLINECOUNT, 0, 0));
  }
  void Select(int start, int end) {
    SendMessageW(Control(kOutputPaneId), EM_SETSEL, static_cast<WPARAM>(start), end);
  }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Control(kOutputPaneId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
};

TEST_F(OutputPane, IsInstalledAsTheSinksPane) {
  EXPECT_EQ(InstalledOutputPane(), &ProgramOutputPane());
}

TEST_F(OutputPane, ShowsMessagesOneAfterAnother) {
  OutputMessage("First line\r\n");
  OutputMessage("Second line\r\n");
  OutputMessage("Bare line feed\n");
  OutputMessage("no line end");
  EXPECT_EQ(PaneText(), L"First line\r\nSecond line\r\nBare line feed\nno line end");
}

TEST_F(OutputPane, ShowsUtf8MessagesAsTheirUtf16Characters) {
  OutputMessage("Opening File 'C:\\Kl\xC3\xA4nge\\\xD0\xA1\xD0\xB8\xD0\xBD\xD1\x82 \xF0\x9F\x8E\xB9.syx'\r\n");
  EXPECT_EQ(PaneText(), L"Opening File 'C:\\Kl\u00E4nge\\\u0421\u0438\u043D\u0442 \U0001F3B9.syx'\r\n");
}

TEST_F(OutputPane, CountsLinesAsLineBreaksPlusOne) {
  EditControlWidget pane;
  EXPECT_EQ(pane.LineCount(), 1);
  OutputMessage("a\r\nb\r\n");
  EXPECT_EQ(pane.LineCount(), 3);
}

TEST_F(OutputPane, IsEmptiedBeforeTheNextMessageOnceItHoldsMoreThan512Lines) {
  HideForFloodOfChanges();
  for (int i = 0; i < 512; ++i) OutputMessage("line\r\n");
  ASSERT_EQ(LineCount(), 513);
  OutputMessage("first after emptying\r\n");
  EXPECT_EQ(PaneText(), L"first after emptying\r\n");
}

TEST_F(OutputPane, KeepsItsTextAt512Lines) {
  HideForFloodOfChanges();
  for (int i = 0; i < 511; ++i) OutputMessage("line\r\n");
  ASSERT_EQ(LineCount(), 512);
  OutputMessage("added\r\n");
  EXPECT_EQ(LineCount(), 513);
  EXPECT_TRUE(PaneText().ends_with(L"line\r\nadded\r\n"));
}

TEST_F(OutputPane, NeverSplitsAMessageOfManyLines) {
  HideForFloodOfChanges();
  for (int i = 0; i < 500; ++i) OutputMessage("line\r\n");
  std::string many;
  for (int i = 0; i < 40; ++i) many += "listing\r\n";
  OutputMessage(many);
  EXPECT_EQ(LineCount(), 541);
  OutputMessage("next\r\n");
  EXPECT_EQ(PaneText(), L"next\r\n");
}

TEST_F(OutputPane, InsertsAtTheCaretWhereTheUserLeftIt) {
  OutputMessage("abcdefg");
  Select(3, 3);
  OutputMessage("X");
  EXPECT_EQ(PaneText(), L"abcXdefg");
}

TEST_F(OutputPane, DoesNotReplaceAUsersSelection) {
  OutputMessage("abcdefg");
  Select(2, 5);  // the caret stands at the selection's end
  OutputMessage("X");
  EXPECT_EQ(PaneText(), L"abcdeXfg");
}

TEST_F(OutputPane, TakesMoreThanTheEditControlsDefaultLimit) {
  HideForFloodOfChanges();
  const std::string line(200, 'x');
  for (int i = 0; i < 400; ++i) OutputMessage(line + "\r\n");
  EXPECT_EQ(PaneText().size(), 400u * 202u);
}

TEST_F(OutputPane, PutsTheLogFailureNoticeInFrontOfTheMessageOnTheSameLine) {
  ASSERT_TRUE(IsLogOpen());
  {
    const opalwing::testing::ScopedWriteFault log_full(L"Opalwing.log", 0);
    OutputMessage("Converting Voice : BRASS 1\r\n");
    OutputMessage("next\r\n");
  }
  OutputMessage("written again\r\n");
  EXPECT_EQ(PaneText(),
            L"** Unable to write to log fileConverting Voice : BRASS 1\r\n"
            L"** Unable to write to log filenext\r\n"
            L"written again\r\n");
  EXPECT_TRUE(IsLogOpen()) << "a failed write leaves the log open";
}

// While a command runs the pane keeps its text to itself and gives it to the control
// at the end: the control must end as inserting each message would have left it.
TEST_F(OutputPane, HeldDuringACommandEndsAsIfEachMessageHadGoneIn) {
  HideForFloodOfChanges();
  const std::vector<std::string> lines(515, "line\r\n");
  const struct {
    const char* name;
    std::vector<std::string> before;  // shown before the command
    int select_start, select_end;     // what the user selected then; -1: nothing
    std::vector<std::string> during;
  } cases[] = {
      {"messages one after another", {"start\r\n"}, -1, -1, {"a\r\n", "b\n", "c\r", "d"}},
      {"a CR and an LF in separate messages", {}, -1, -1, {"one\r", "\ntwo\r", "\n"}},
      {"at a caret left in the middle", {"abcdefg"}, 3, 3, {"X\r\n", "Y"}},
      {"after a selection", {"abcdefg"}, 2, 5, {"X", "Y"}},
      {"between a CR and an LF", {"ab\r\ncd"}, 3, 3, {"X"}},
      {"after characters of two UTF-16 units", {"\xF0\x9F\x8E\xB9\xF0\x9F\x8E\xB9"}, 2, 2,
       {"K\xC3\xA4\r\n", "\xF0\x9F\x8E\xB9"}},
      {"emptied part-way at 512 lines", {}, -1, -1, lines},
      {"emptied part-way after earlier text", std::vector<std::string>(510, "line\r\n"), 3, 1,
       {"a\r\n", "b\r\n", "c\r\n", "d\r\n", "last"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring texts[2];
    std::pair<DWORD, DWORD> selections[2];
    int counts[2] = {};
    for (const bool held : {false, true}) {
      ClickButton(kClearOutputId);
      for (const std::string& message : c.before) OutputMessage(message);
      if (c.select_start >= 0) Select(c.select_start, c.select_end);
      if (held) ProgramOutputPane().Hold();
      for (const std::string& message : c.during) OutputMessage(message);
      if (held) ProgramOutputPane().Release();
      texts[held] = PaneText();
      selections[held] = Selection();
      counts[held] = InstalledOutputPane()->LineCount();
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(selections[1], selections[0]);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[1], CountPaneLines(ToUtf8(texts[1])));
  }
}

TEST_F(OutputPane, ClearOutputPutsTheNextMessageAtTheStart) {
  OutputMessage("before\r\n");
  ClickButton(kClearOutputId);
  OutputMessage("after\r\n");
  EXPECT_EQ(PaneText(), L"after\r\n");
}

}  // namespace
}  // namespace opalwing::shell::testing
