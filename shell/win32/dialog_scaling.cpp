#include "shell/win32/dialog_scaling.h"

#include <string>

#include "shell/win32/window_resources/role_styles.h"

namespace opalwing::shell {
namespace {

constexpr int kPointsPerInch = 72;

// A font's dialog base units, measured as the dialog manager measures them: the
// average width of the 52 Latin letters, and the character height.
struct BaseUnits {
  int x = 0;
  int y = 0;
};

BaseUnits MeasureBaseUnits(HWND dialog, HFONT font) {
  constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const HDC context = GetDC(dialog);
  const HGDIOBJ previous = SelectObject(context, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(context, kLetters, 52, &letters);
  SelectObject(context, previous);
  ReleaseDC(dialog, context);
  return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

// Each edge mapped on its own, as MapDialogRect maps them.
RECT ToPixels(const DialogRect& place, BaseUnits units) {
  return {MulDiv(place.x, units.x, 4), MulDiv(place.y, units.y, 8),
          MulDiv(place.x + place.width, units.x, 4), MulDiv(place.y + place.height, units.y, 8)};
}

void ResizeClientArea(HWND dialog, int width, int height) {
  RECT frame{0, 0, width, height};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&frame, style, GetMenu(dialog) != nullptr, ex_style,
                           GetDpiForWindow(dialog));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

ScaledDialogFont::~ScaledDialogFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

HFONT ScaledDialogFont::MakeFor(UINT dpi) {
  LOGFONTW description{};
  description.lfHeight = -MulDiv(kDialogFontPoints, static_cast<int>(dpi), kPointsPerInch);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  const std::wstring face(kDialogFontName.begin(), kDialogFontName.end());
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  const HFONT made = CreateFontIndirectW(&description);
  if (made == nullptr) return font_;
  if (font_ != nullptr) DeleteObject(font_);
  font_ = made;
  return font_;
}

void LayOutDialog(HWND dialog, const DialogDescription& description, HFONT font,
                  bool resize_to_table) {
  const BaseUnits units = MeasureBaseUnits(dialog, font);
  if (resize_to_table) {
    const RECT client = ToPixels({0, 0, description.place.width, description.place.height}, units);
    ResizeClientArea(dialog, client.right, client.bottom);
  }
  for (const ControlDescription& control : description.controls) {
    const HWND child = GetDlgItem(dialog, control.id);
    if (child == nullptr) continue;
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const RECT place = ToPixels(control.place, units);
    SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(dialog, nullptr, TRUE);
}

}  // namespace opalwing::shell
