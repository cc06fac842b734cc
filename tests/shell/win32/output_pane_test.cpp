// The output pane is the main window's edit control; the message sink reaches it
// through the pane that the program installs once the main window exists.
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
};

TEST_F(OutputPane, IsInstalledAsTheSinksPane) {
  EXPECT_NE(dynamic_cast<EditControlPane*>(InstalledOutputPane()), nullptr);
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
  EditControlPane pane;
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

TEST_F(OutputPane, ClearOutputPutsTheNextMessageAtTheStart) {
  OutputMessage("before\r\n");
  ClickButton(kClearOutputId);
  OutputMessage("after\r\n");
  EXPECT_EQ(PaneText(), L"after\r\n");
}

}  // namespace
}  // namespace opalwing::shell::testing
