// Files that reach the window without the file dialog: named on Opalwing.exe's
// command line ("Open with", a double-click on a .syx file, a drop onto the program's
// icon) and dropped onto the window. Each joins the list selected, as Open adds
// chosen files, and the output pane is emptied first.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "reporting/message_sink.h"
#include "running_program.h"
#include "shell/common/command_ids.h"
#include "shell/win32/command_line_files.h"
#include "tests/support/case_names.h"
#include "tests/support/sysex_builders.h"

namespace opalwing::shell::testing {
namespace {

using Names = std::vector<std::wstring>;

// The names the system's splitting gives, the program's own name left out.
struct CommandLineCase {
  const char* what;
  const wchar_t* command_line;
  Names files;
};

const CommandLineCase kCommandLineCases[] = {
    {"program name only", L"Opalwing.exe", {}},
    {"quoted program path with spaces", L"\"C:\\Program Files\\Opalwing\\Opalwing.exe\" A.syx",
     {L"A.syx"}},
    {"quoted names keep their spaces",
     L"Opalwing.exe \"C:\\My Voices\\B 1.syx\" C:\\V\\C.syx \"D.syx\"",
     {L"C:\\My Voices\\B 1.syx", L"C:\\V\\C.syx", L"D.syx"}},
    {"non-ASCII names",
     L"Opalwing.exe C:\\Kl\u00E4nge\\\u0421\u0438\u043D\u0442.syx \"\U0001F3B9 x.syx\"",
     {L"C:\\Kl\u00E4nge\\\u0421\u0438\u043D\u0442.syx", L"\U0001F3B9 x.syx"}},
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.what; }

class CommandLineSplit : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineSplit, GivesTheNamedFilesWithoutTheProgram) {
  Names files;
  for (const auto& file : CommandLineFiles(GetParam().command_line)) files.push_back(file.native());
  EXPECT_EQ(files, GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplit, ::testing::ValuesIn(kCommandLineCases),
                         opalwing::testing::NameFromWhat{});

// The entries of another process's list box, read through the messages that the
// system carries between processes.
Names EntriesOf(HWND list) {
  Names entries;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int position = 0; position < count; ++position) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(position), 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    entries.push_back(text);
  }
  return entries;
}

std::vector<bool> SelectionOf(HWND list) {
  std::vector<bool> selected;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int position = 0; position < count; ++position) {
    selected.push_back(SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(position), 0) > 0);
  }
  return selected;
}

// The list sorts without regard to case.
Names SortedLikeTheList(Names names) {
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

class ProgramCommandLine : public ::testing::Test {
 protected:
  opalwing::testing::TempFolder temp_folder_;
  const std::filesystem::path& folder_ = temp_folder_.Path();
};

// Names as a file manager gives them, full, and as typed in a console, relative to
// the working folder; one that does not exist is added all the same.
TEST_F(ProgramCommandLine, AddsEveryNamedFileSelectedAndConvertsNone) {
  const std::wstring spaced = (folder_ / L"Kl\u00E4nge 1.syx").native();
  const std::wstring arguments = L"\"" + spaced + L"\" relative.syx C:\\Nowhere\\missing.syx";
  RunningProgram program(folder_, SW_SHOWNORMAL, arguments);
  ASSERT_NE(program.Window(), nullptr);
  const HWND list = GetDlgItem(program.Window(), kFileListId);
  EXPECT_EQ(EntriesOf(list),
            SortedLikeTheList({spaced, (folder_ / L"relative.syx").native(),
                               L"C:\\Nowhere\\missing.syx"}));
  EXPECT_EQ(SelectionOf(list), std::vector<bool>(3, true));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(program.Window(), kConvertButtonId)));
  EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(program.Window(), kOutputPaneId)), 0)
      << "nothing converted, nothing said";
  PostMessageW(program.Window(), WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
  EXPECT_EQ(program.ExitCode(), 0u);
}

// A dump that is the file at the log's name, named on the command line as itself or by
// its full path: it is listed as any other, the window starts without a log, and a
// Convert takes the dump as it was.
TEST_F(ProgramCommandLine, ADumpAtTheLogsNameIsListedAndNeverBecomesTheLog) {
  const opalwing::testing::Bytes dump = opalwing::testing::MakeSingleVoiceMessage("BRASS 1");
  for (const std::wstring& named : {std::wstring(L"Opalwing.log"), (folder_ / L"Opalwing.log").native()}) {
    SCOPED_TRACE(std::filesystem::path(named).string());
    opalwing::testing::WriteFileBytes(folder_ / L"Opalwing.log", dump);
    RunningProgram program(folder_, SW_SHOWNORMAL, named);
    ASSERT_NE(program.Window(), nullptr);
    EXPECT_EQ(opalwing::testing::ReadFileBytes(folder_ / L"Opalwing.log"), dump);
    SendMessageW(program.Window(), WM_COMMAND, MAKEWPARAM(kConvertButtonId, BN_CLICKED), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / L"DX9_Opalwing.syx"));
    PostMessageW(program.Window(), WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(opalwing::testing::ReadFileBytes(folder_ / L"Opalwing.log"), dump);
    std::filesystem::remove(folder_ / L"DX9_Opalwing.syx");
  }
}

// A drop as Explorer makes it: a DROPFILES block of wide names, each ended by a zero,
// the list by another. The window frees it.
HGLOBAL MakeDrop(const Names& files) {
  std::size_t characters = 1;
  for (const auto& file : files) characters += file.size() + 1;
  const HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(header + 1);
  for (const auto& file : files) {
    std::copy(file.begin(), file.end(), names);
    names += file.size() + 1;
  }
  GlobalUnlock(drop);
  return drop;
}

struct DropCase {
  const char* what;
  Names opened_before;  // through Open, then all deselected
  Names dropped;
  Names entries;
  std::vector<int> selected;
};

const DropCase kDropCases[] = {
    {"one file onto an empty list", {}, {L"C:\\V\\B.syx"}, {L"C:\\V\\B.syx"}, {0}},
    {"several files, sorted and selected",
     {},
     {L"C:\\V\\c.syx", L"C:\\V\\A.syx", L"C:\\Kl\u00E4nge\\\U0001F3B9.syx"},
     {L"C:\\Kl\u00E4nge\\\U0001F3B9.syx", L"C:\\V\\A.syx", L"C:\\V\\c.syx"},
     {0, 1, 2}},
    {"onto a list that holds entries, only the new ones selected, duplicates kept",
     {L"C:\\V\\B.syx", L"C:\\V\\D.syx"},
     {L"C:\\V\\A.syx", L"C:\\V\\D.syx"},
     {L"C:\\V\\A.syx", L"C:\\V\\B.syx", L"C:\\V\\D.syx", L"C:\\V\\D.syx"},
     {0, -1}},  // A, and one of the two D
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.what; }

class DroppedFiles : public MainWindowTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedFiles, JoinTheListSelectedAndEmptyThePane) {
  const DropCase& drop = GetParam();
  if (!drop.opened_before.empty()) {
    OpenPicking(drop.opened_before);
    ClickButton(kSelectNoneId);
  }
  OutputMessage("Something said before\r\n");
  EXPECT_NE(GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0)
      << "the window offers itself as a drop target";
  PostMessageW(Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(drop.dropped)), 0);
  PumpMessages();
  EXPECT_EQ(ListEntries(), drop.entries);
  EXPECT_TRUE(PaneText().empty());
  const std::vector<int> selected = SelectedPositions();
  ASSERT_EQ(selected.size(), drop.selected.size());
  for (std::size_t i = 0; i < selected.size(); ++i) {
    if (drop.selected[i] >= 0) {
      EXPECT_EQ(selected[i], drop.selected[i]);
    } else {
      EXPECT_TRUE(selected[i] == 2 || selected[i] == 3) << "one of the two D";
    }
  }
  EXPECT_TRUE(Enabled(kConvertButtonId));
  EXPECT_FALSE(ConvertMenuItemGrayed());
}

INSTANTIATE_TEST_SUITE_P(Cases, DroppedFiles, ::testing::ValuesIn(kDropCases),
                         opalwing::testing::NameFromWhat{});

}  // namespace
}  // namespace opalwing::shell::testing
