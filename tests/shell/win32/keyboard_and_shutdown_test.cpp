// Esc and Enter through the dialog keyboard handling, Tab order, and the three ways
// to close (Exit, the close box, Alt+F4) with the log closed and the exit code 0.
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "reporting/message_sink.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"
#include "shell/win32/main_dialog.h"
#include "shell/win32/program.h"
#include "tests/support/case_names.h"

#include <optional>

namespace opalwing::shell::testing {
namespace {

// Records the commands that reach the main window while it lives.
class CommandRecorder {
 public:
  explicit CommandRecorder(HWND window) : window_(window) {
    instance_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  CommandRecorder(const CommandRecorder&) = delete;
  CommandRecorder& operator=(const CommandRecorder&) = delete;
  ~CommandRecorder() {
    UnhookWindowsHookEx(hook_);
    instance_ = nullptr;
  }
  const std::vector<WORD>& Commands() const { return commands_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM first, LPARAM second) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(second);
    if (code == HC_ACTION && instance_ != nullptr && call->hwnd == instance_->window_ &&
        call->message == WM_COMMAND) {
      instance_->commands_.push_back(LOWORD(call->wParam));
    }
    return CallNextHookEx(nullptr, code, first, second);
  }

  static inline CommandRecorder* instance_ = nullptr;
  HWND window_;
  HHOOK hook_ = nullptr;
  std::vector<WORD> commands_;
};

class Keyboard : public MainWindowTest {
 protected:
  void OpenTwo() { OpenPicking({L"C:\\V\\A.syx", L"C:\\V\\B.syx"}); }
};

struct EscCase {
  const char* what;
  int focused;
};

void PrintTo(const EscCase& c, std::ostream* out) { *out << c.what; }

// A multi-line edit control would answer Esc by closing the window.
const EscCase kEscCases[] = {
    {"file list", kFileListId},
    {"output pane", kOutputPaneId},
    {"Clear Output", kClearOutputId},
};

class EscKey : public Keyboard, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscKey, SendsIdCancelWhichDoesNothing) {
  OpenTwo();
  OutputMessage("kept\r\n");
  FocusControl(GetParam().focused);
  const CommandRecorder recorder(Main());
  PressKey(VK_ESCAPE);
  EXPECT_EQ(recorder.Commands(), std::vector<WORD>{IDCANCEL});
  ASSERT_TRUE(IsWindow(Main()));
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_EQ(ListEntries().size(), 2u);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1}));
  EXPECT_EQ(PaneText(), L"kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(WhereverTheFocus, EscKey, ::testing::ValuesIn(kEscCases),
                         opalwing::testing::NameFromWhat());

struct FocusCase {
  const char* what;
  int button;
  bool click_first_entry;  // else both entries stay selected
  const YesNoQuestion* question;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.what; }

const FocusCase kFocusCases[] = {
    {"Convert", kConvertButtonId, false, nullptr},
    {"Select All", kSelectAllId, true, nullptr},
    {"Select None", kSelectNoneId, false, nullptr},
    {"Remove", kRemoveId, false, &kRemoveQuestion},
    {"Clear List", kClearListId, false, &kClearListQuestion},
};

class FocusedButton : public Keyboard, public ::testing::WithParamInterface<FocusCase> {};

// The button is pressed with Enter, as a user who tabbed to it would; afterwards
// some enabled control has the focus, and Tab goes on from it.
TEST_P(FocusedButton, HandsTheFocusOnWhenItDisablesItself) {
  const FocusCase& c = GetParam();
  OpenTwo();
  if (c.click_first_entry) ClickEntry(0);
  FocusControl(c.button);
  std::optional<MessageBoxAnswerer> yes;
  if (c.question != nullptr) yes.emplace(Wide(c.question->caption), IDYES);
  PressKey(VK_RETURN);
  ASSERT_FALSE(Enabled(c.button));
  const HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(GetParent(focus), Main());
  EXPECT_TRUE(IsWindowEnabled(focus));
  PressKey(VK_TAB);
  EXPECT_NE(GetFocus(), focus);
  EXPECT_NE(GetFocus(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Commands, FocusedButton, ::testing::ValuesIn(kFocusCases),
                         opalwing::testing::NameFromWhat());

TEST_F(Keyboard, EnterWithoutAFocusedButtonSendsIdOkWhichDoesNothing) {
  OpenTwo();
  OutputMessage("kept\r\n");
  FocusControl(kFileListId);
  const CommandRecorder recorder(Main());
  PressKey(VK_RETURN);
  EXPECT_EQ(recorder.Commands(), std::vector<WORD>{IDOK});
  EXPECT_TRUE(IsWindow(Main()));
  EXPECT_EQ(ListEntries().size(), 2u);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1}));
  EXPECT_EQ(PaneText(), L"kept\r\n");
}

TEST_F(Keyboard, EnterPressesTheFocusedButton) {
  OutputMessage("to be cleared\r\n");
  FocusControl(kClearOutputId);
  PressKey(VK_RETURN);
  EXPECT_TRUE(PaneText().empty());
}

TEST_F(Keyboard, TabFollowsTheTemplateOrderSkippingDisabledControls) {
  FocusControl(kFileListId);
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    PressKey(VK_TAB);
    order.push_back(GetDlgCtrlID(GetFocus()));
  }
  EXPECT_EQ(order, (std::vector<int>{kOutputPaneId, kClearOutputId, kFileListId}));

  OpenTwo();
  ClickEntry(0);  // every list button enabled
  FocusControl(kFileListId);
  order.clear();
  for (int i = 0; i < 8; ++i) {
    PressKey(VK_TAB);
    order.push_back(GetDlgCtrlID(GetFocus()));
  }
  EXPECT_EQ(order, (std::vector<int>{kOutputPaneId, kRemoveId, kClearListId, kSelectNoneId,
                                     kClearOutputId, kSelectAllId, kConvertButtonId, kFileListId}));
}

class Shutdown : public MainWindowTest {
 protected:
  // Runs the program's message loop until it ends, as the program does.
  int RunLoopToTheEnd() { return RunMessageLoop(); }

  void ExpectClosedLog() {
    EXPECT_FALSE(IsLogOpen());
    const auto entries = LogEntries(LogBytes());
    ASSERT_GE(entries.size(), 2u);
    EXPECT_TRUE(entries.front().starts_with("------- Log Opened  ")) << entries.front();
    EXPECT_TRUE(entries.back().starts_with("\r\n=========== Log Closed ")) << entries.back();
    EXPECT_TRUE(entries.back().ends_with(" ===========\r\n"));
    EXPECT_EQ(LogBytes().back(), 0) << "the closing entry ends with its zero byte";
  }
};

void ChooseExit(HWND main_window) {
  PostMessageW(main_window, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
}

void ClickTheCloseBox(HWND main_window) {
  PostMessageW(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void PressAltF4(HWND main_window) {
  SendMessageW(main_window, WM_NEXTDLGCTL,
               reinterpret_cast<WPARAM>(GetDlgItem(main_window, kFileListId)), TRUE);
  const UINT scan = MapVirtualKeyW(VK_F4, MAPVK_VK_TO_VSC);
  PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F4,
               1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{1} << 29));
}

struct CloseCase {
  const char* what;
  void (*close)(HWND main_window);
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.what; }

const CloseCase kCloseCases[] = {
    {"Exit", ChooseExit},
    {"close box", ClickTheCloseBox},
    {"Alt F4", PressAltF4},
};

class Closing : public Shutdown, public ::testing::WithParamInterface<CloseCase> {};

// A list that holds entries asks nothing: the window goes, the log is closed and the
// program's loop ends with 0.
TEST_P(Closing, ClosesTheWindowAndTheLogAndEndsWithCode0) {
  OpenPicking({L"C:\\V\\A.syx"});
  MessageBoxAnswerer no_question(Wide(kClearListQuestion.caption), IDYES, 200);
  GetParam().close(Main());
  EXPECT_EQ(RunLoopToTheEnd(), 0);
  EXPECT_FALSE(no_question.Seen().appeared);
  EXPECT_FALSE(IsWindow(Main()));
  ExpectClosedLog();
}

INSTANTIATE_TEST_SUITE_P(ThreeWays, Closing, ::testing::ValuesIn(kCloseCases),
                         opalwing::testing::NameFromWhat());

TEST_F(Shutdown, ALogWithNothingConvertedHoldsTheTwoEntriesOnly) {
  PostMessageW(Main(), WM_CLOSE, 0, 0);
  EXPECT_EQ(RunLoopToTheEnd(), 0);
  const auto entries = LogEntries(LogBytes());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].size(), std::string("------- Log Opened  04/03/2021 09:05:07  ------- \r\n").size());
  EXPECT_EQ(entries[1].size(),
            std::string("\r\n=========== Log Closed 04/03/2021 09:05:07 ===========\r\n").size());
}

TEST_F(Shutdown, MainDialogProcGivesTheResultsOfItsTable) {
  EXPECT_EQ(MainDialogProc(Main(), WM_COMMAND, MAKEWPARAM(kClearOutputId, BN_CLICKED), 0), FALSE);
  EXPECT_EQ(MainDialogProc(Main(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0), FALSE);
  EXPECT_EQ(MainDialogProc(Main(), WM_COMMAND, MAKEWPARAM(kOutputPaneId, EN_CHANGE), 0), FALSE);
  EXPECT_EQ(MainDialogProc(Main(), WM_SIZE, 0, 0), FALSE);
  EXPECT_EQ(MainDialogProc(Main(), WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0), TRUE);
  EXPECT_FALSE(IsWindow(Main()));
  EXPECT_EQ(RunLoopToTheEnd(), 0);
}

}  // namespace
}  // namespace opalwing::shell::testing
