#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

HWND g_main_window = nullptr;
HWND g_file_list = nullptr;
HMENU g_main_menu = nullptr;
UINT g_main_window_dpi = USER_DEFAULT_SCREEN_DPI;

}  // namespace

HWND MainWindow() { return g_main_window; }
HWND FileList() { return g_file_list; }
HMENU MainMenu() { return g_main_menu; }
UINT MainWindowDpi() { return g_main_window_dpi; }

void RecordMainWindow(HWND window) { g_main_window = window; }
void RecordFileList(HWND list) { g_file_list = list; }
void RecordMainMenu(HMENU menu) { g_main_menu = menu; }
void RecordMainWindowDpi(UINT dpi) { g_main_window_dpi = dpi; }

void ForgetWindowHandles() {
  g_main_window = nullptr;
  g_file_list = nullptr;
  g_main_menu = nullptr;
  g_main_window_dpi = USER_DEFAULT_SCREEN_DPI;
}

}  // namespace opalwing::shell
