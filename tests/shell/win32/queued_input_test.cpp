// Clicks and keys given while a command runs wait in the queue, since the window
// reads none until the command ends; then they are dropped, not acted on: a Clear
// List clicked during a Convert asks nothing afterwards and the list stays.
#include <filesystem>
#include <functional>

#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"
#include "tests/support/case_names.h"

namespace opalwing::shell::testing {
namespace {

// What a person's click on a button or press of Space on the focused button leaves in
// the queue: the window is busy, so nothing reads them yet.
void QueueClick(HWND button) {
  RECT client{};
  GetClientRect(button, &client);
  const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

void QueueSpace(HWND button) {
  const UINT scan = MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
  PostMessageW(button, WM_KEYDOWN, VK_SPACE, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(button, WM_KEYUP, VK_SPACE,
               1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{3} << 30));
}

struct QueuedCase {
  const char* what;
  bool during_convert;  // else queued while the window is idle
  std::function<void(HWND button)> queue;
  bool asked;
};

const QueuedCase kQueuedCases[] = {
    {"click during Convert is dropped", true, QueueClick, false},
    {"Space during Convert is dropped", true, QueueSpace, false},
    // The same input given to an idle window is acted on: the question comes.
    {"click while idle asks", false, QueueClick, true},
    {"Space while idle asks", false, QueueSpace, true},
};

void PrintTo(const QueuedCase& c, std::ostream* out) { *out << c.what; }

class QueuedInput : public MainWindowTest, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(QueuedInput, OnClearListIsActedOnOnlyWhenNoCommandRan) {
  const QueuedCase& c = GetParam();
  const std::vector<std::wstring> files{WriteBank(L"A.syx").native(),
                                        WriteBank(L"B.syx").native()};
  OpenPicking(files);
  FocusControl(kClearListId);
  MessageBoxAnswerer answerer(Wide(kClearListQuestion.caption), IDYES, c.asked ? 10000 : 1000);
  c.queue(Control(kClearListId));
  if (c.during_convert) {
    // The command runs before the loop reads anything that was queued.
    SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(kConvertButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(kConvertButtonId)));
    EXPECT_TRUE(std::filesystem::exists(Folder() / L"DX9_B_1.syx")) << "the Convert ran";
  }
  PumpMessages();
  EXPECT_EQ(answerer.Seen().appeared, c.asked);
  EXPECT_EQ(ListEntries().empty(), c.asked);
  EXPECT_EQ(GetCapture(), nullptr) << "no control is left tracking the mouse";
}

INSTANTIATE_TEST_SUITE_P(Cases, QueuedInput, ::testing::ValuesIn(kQueuedCases),
                         opalwing::testing::NameFromWhat{});

}  // namespace
}  // namespace opalwing::shell::testing
