#include "shell/win32/program_icons.h"

#include "shell/common/command_ids.h"

namespace opalwing::shell {
namespace {

void SetIcon(HWND window, WPARAM which, int width_metric, int height_metric) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  const HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                                 GetSystemMetrics(width_metric), GetSystemMetrics(height_metric),
                                 LR_DEFAULTCOLOR);
  if (icon != nullptr) SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

void RemoveIcon(HWND window, WPARAM which) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_SETICON, which, 0));
  if (icon != nullptr) DestroyIcon(icon);
}

}  // namespace

void SetProgramIcons(HWND window) {
  SetIcon(window, ICON_BIG, SM_CXICON, SM_CYICON);
  SetIcon(window, ICON_SMALL, SM_CXSMICON, SM_CYSMICON);
}

void RemoveProgramIcons(HWND window) {
  RemoveIcon(window, ICON_BIG);
  RemoveIcon(window, ICON_SMALL);
}

}  // namespace opalwing::shell
