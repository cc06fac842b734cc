// Open with the system's own file-open dialog (Wine's, here), used as a person
// would: look at it, type into its file name box, press Open or Cancel.
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "reporting/message_sink.h"
#include "shell/common/command_ids.h"
#include "shell/common/shell_texts.h"

namespace opalwing::shell::testing {
namespace {

// Controls of the system dialog, by their common dialog numbers.
constexpr int kFileNameBox = 1152;   // edt1
constexpr int kFileTypeBox = 1136;   // cmb1
constexpr wchar_t kDialogCaption[] = L"Open";

struct SeenDialog {
  HWND owner = reinterpret_cast<HWND>(-1);
  bool main_window_enabled = false;
  std::vector<std::wstring> file_types;
  int file_type_in_force = -1;
};

SeenDialog LookAt(HWND dialog, HWND main_window) {
  SeenDialog seen;
  seen.owner = GetWindow(dialog, GW_OWNER);
  seen.main_window_enabled = IsWindowEnabled(main_window) != FALSE;
  const HWND types = GetDlgItem(dialog, kFileTypeBox);
  const auto count = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    seen.file_types.emplace_back(text);
  }
  seen.file_type_in_force = static_cast<int>(SendMessageW(types, CB_GETCURSEL, 0, 0));
  return seen;
}

// Types into the file name box and presses Open.
void TypeAndOpen(HWND dialog, const std::wstring& text) {
  SendDlgItemMessageW(dialog, kFileNameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

class SystemFileDialog : public MainWindowTest {};

TEST_F(SystemFileDialog, OffersSysexFilesThenAllFilesWithoutAnOwnerAndCancels) {
  OutputMessage("before\r\n");
  SeenDialog seen;
  const HWND main_window = Main();
  DialogHelper helper(kDialogCaption, [&](HWND dialog) {
    seen = LookAt(dialog, main_window);
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  ChooseMenuCommand(kOpenCommand);
  ASSERT_TRUE(helper.Appeared());
  EXPECT_TRUE(helper.ClosedAfterAction());
  EXPECT_EQ(seen.owner, nullptr);
  EXPECT_TRUE(seen.main_window_enabled);
  ASSERT_EQ(seen.file_types.size(), 2u);
  EXPECT_TRUE(seen.file_types[0].starts_with(Wide(kSysexFilesFilterName))) << seen.file_types[0];
  EXPECT_TRUE(seen.file_types[1].starts_with(Wide(kAllFilesFilterName))) << seen.file_types[1];
  EXPECT_EQ(seen.file_type_in_force, 0);
  EXPECT_TRUE(ListEntries().empty());
  EXPECT_TRUE(PaneText().empty());
}

TEST_F(SystemFileDialog, AddsTheOneFileTypedIn) {
  const auto voice = WriteSingleVoice(L"Brass.syx", "BRASS 1");
  DialogHelper helper(kDialogCaption, [&](HWND dialog) { TypeAndOpen(dialog, voice.native()); });
  ChooseMenuCommand(kOpenCommand);
  ASSERT_TRUE(helper.Appeared());
  EXPECT_TRUE(helper.ClosedAfterAction());
  ASSERT_EQ(ListEntries().size(), 1u);
  EXPECT_TRUE(_wcsicmp(ListEntries()[0].c_str(), voice.c_str()) == 0) << ToUtf8(ListEntries()[0]);
  EXPECT_EQ(SelectedPositions(), std::vector<int>{0});
  EXPECT_TRUE(Enabled(kConvertButtonId));
}

TEST_F(SystemFileDialog, AddsSeveralFilesChosenTogether) {
  WriteSingleVoice(L"Brass.syx", "BRASS 1");
  WriteBank(L"Factory.syx");
  const std::wstring folder = Folder().native();
  DialogHelper helper(kDialogCaption, [&](HWND dialog) {
    TypeAndOpen(dialog, folder);  // into the folder first, as a person would go there
    Sleep(200);
    TypeAndOpen(dialog, L"\"Factory.syx\" \"Brass.syx\"");
  });
  ChooseMenuCommand(kOpenCommand);
  ASSERT_TRUE(helper.Appeared());
  EXPECT_TRUE(helper.ClosedAfterAction());
  const auto entries = ListEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].ends_with(L"\\Brass.syx")) << ToUtf8(entries[0]);
  EXPECT_TRUE(entries[1].ends_with(L"\\Factory.syx")) << ToUtf8(entries[1]);
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace opalwing::shell::testing
