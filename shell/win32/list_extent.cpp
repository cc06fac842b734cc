#include "shell/win32/list_extent.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

// The list box draws its text this far in from the left edge, and the same again
// keeps the last character clear of the right edge when scrolled fully right.
constexpr int kTextMarginPixels = 3;

class ListTextMeasure {
 public:
  ListTextMeasure() : list_(FileList()), context_(GetDC(list_)) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
    previous_font_ = SelectObject(context_, font);
  }
  ListTextMeasure(const ListTextMeasure&) = delete;
  ListTextMeasure& operator=(const ListTextMeasure&) = delete;
  ~ListTextMeasure() {
    SelectObject(context_, previous_font_);
    ReleaseDC(list_, context_);
  }

  int WidthOf(std::wstring_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(context_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx + 2 * kTextMarginPixels;
  }

 private:
  HWND list_;
  HDC context_;
  HGDIOBJ previous_font_ = nullptr;
};

int CurrentExtent() {
  return static_cast<int>(SendMessageW(FileList(), LB_GETHORIZONTALEXTENT, 0, 0));
}

void SetExtent(int pixels) {
  SendMessageW(FileList(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0);
}

}  // namespace

void WidenListExtent(std::span<const std::filesystem::path> added) {
  if (added.empty()) return;
  const ListTextMeasure measure;
  int widest = 0;
  for (const std::filesystem::path& entry : added) {
    widest = std::max(widest, measure.WidthOf(entry.native()));
  }
  if (widest > CurrentExtent()) SetExtent(widest);
}

void FitListExtent() {
  const HWND list = FileList();
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  const ListTextMeasure measure;
  std::wstring text;
  int widest = 0;
  for (int position = 0; position < count; ++position) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(position), 0);
    if (length == LB_ERR) continue;
    text.assign(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(text.data()));
    widest = std::max(widest, measure.WidthOf(std::wstring_view(text.data(), length)));
  }
  SetExtent(widest);
}

}  // namespace opalwing::shell
