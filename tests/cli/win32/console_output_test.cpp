// opalwing-cli's standard output as the user reads it: in a console window the
// messages show as the characters they are, names outside ASCII included. (Redirected
// to a file, its bytes are compared with the Linux build's in compare_with_linux_cli.sh.)
#include <windows.h>

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "cli/stdout_pane.h"

namespace opalwing::testing {
namespace {

constexpr char kMessage[] = "Opening File 'C:\\M\xC3\xA9lodie \xE2\x99\xAB.syx'\r\n";
constexpr wchar_t kShown[] = L"Opening File 'C:\\M\u00E9lodie \u266B.syx'";

// Standard output replaced for the life of the object.
class ScopedStandardOutput {
 public:
  explicit ScopedStandardOutput(HANDLE handle) : previous_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    SetStdHandle(STD_OUTPUT_HANDLE, handle);
  }
  ~ScopedStandardOutput() { SetStdHandle(STD_OUTPUT_HANDLE, previous_); }
  ScopedStandardOutput(const ScopedStandardOutput&) = delete;
  ScopedStandardOutput& operator=(const ScopedStandardOutput&) = delete;

 private:
  HANDLE previous_;
};

TEST(ConsoleOutputTest, AConsoleShowsTheCharactersOfTheMessage) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << "no console could be made";
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  const COORD origin{0, 0};
  DWORD blanked = 0;
  FillConsoleOutputCharacterW(screen, L' ', 200, origin, &blanked);
  SetConsoleCursorPosition(screen, origin);
  {
    ScopedStandardOutput to_console(screen);
    StdoutPane pane;
    pane.InsertAtCaret(kMessage);
  }
  std::wstring shown(std::size(kShown) - 1, L'\0');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()),
                                          origin, &read));
  EXPECT_EQ(shown, kShown);
  CloseHandle(screen);
  FreeConsole();
}

}  // namespace
}  // namespace opalwing::testing
