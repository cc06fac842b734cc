#include "shell/win32/program_icons.h"

#include "shell/common/command_ids.h"

namespace opalwing::shell {
namespace {

// Gives the window this icon and destroys the one it replaces.
void ReplaceIcon(HWND window, WPARAM which, HICON icon) {
  const auto replaced =
      reinterpret_cast<HICON>(SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
  if (replaced != nullptr) DestroyIcon(replaced);
}

void SetIcon(HWND window, WPARAM which, int width_metric, int height_metric, UINT dpi) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  const HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                                 GetSystemMetricsForDpi(width_metric, dpi),
                                 GetSystemMetricsForDpi(height_metric, dpi), LR_DEFAULTCOLOR);
  if (icon != nullptr) ReplaceIcon(window, which, static_cast<HICON>(icon));
}

}  // namespace

void SetProgramIcons(HWND window, UINT dpi) {
  SetIcon(window, ICON_BIG, SM_CXICON, SM_CYICON, dpi);
  SetIcon(window, ICON_SMALL, SM_CXSMICON, SM_CYSMICON, dpi);
}

void RemoveProgramIcons(HWND window) {
  ReplaceIcon(window, ICON_BIG, nullptr);
  ReplaceIcon(window, ICON_SMALL, nullptr);
}

}  // namespace opalwing::shell
