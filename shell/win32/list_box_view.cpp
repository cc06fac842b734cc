#include "shell/win32/list_box_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "shell/common/control_state.h"
#include "shell/win32/list_extent.h"

namespace opalwing::shell {
namespace {

// A large selection (a thousand files from Open, a command line or a drop) goes in as
// one busy step: the wait cursor shows, and the list neither repaints nor scrolls
// per entry but once at the end. Repainting each entry is what froze the window for
// many seconds.
class BusyInsertion {
 public:
  explicit BusyInsertion(HWND list)
      : list_(list), cursor_before_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  }
  BusyInsertion(const BusyInsertion&) = delete;
  BusyInsertion& operator=(const BusyInsertion&) = delete;
  ~BusyInsertion() {
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    SetCursor(cursor_before_);
  }

 private:
  HWND list_;
  HCURSOR cursor_before_;
};

}  // namespace

ListBoxView::~ListBoxView() {
  if (deleted_any_) FitListExtent();
}

LRESULT ListBoxView::Send(UINT message, WPARAM first, LPARAM second) const {
  return SendMessageW(list_, message, first, second);
}

int ListBoxView::EntryCount() const { return static_cast<int>(Send(LB_GETCOUNT, 0, 0)); }

int ListBoxView::SelectedCount() const { return static_cast<int>(Send(LB_GETSELCOUNT, 0, 0)); }

std::vector<int> ListBoxView::SelectedPositions(std::size_t limit) const {
  std::array<int, kMaxSelectedPositions> positions{};
  const WPARAM room = std::min(limit, positions.size());
  const LRESULT count = Send(LB_GETSELITEMS, room, reinterpret_cast<LPARAM>(positions.data()));
  if (count <= 0) return {};
  return std::vector<int>(positions.begin(), positions.begin() + count);
}

std::filesystem::path ListBoxView::EntryPath(int position) const {
  const auto at = static_cast<WPARAM>(position);
  const LRESULT length = Send(LB_GETTEXTLEN, at, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = Send(LB_GETTEXT, at, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return std::filesystem::path(std::move(text));
}

// Each new entry is selected as soon as the list has placed it; an entry the list
// cannot take is neither added nor selected. The horizontal extent is measured once,
// over the entries added.
void ListBoxView::InsertSelected(std::span<const std::filesystem::path> paths) {
  if (paths.empty()) return;
  const BusyInsertion busy(list_);
  std::vector<std::filesystem::path> added;
  added.reserve(paths.size());
  for (const std::filesystem::path& path : paths) {
    const LRESULT position = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (position == LB_ERR || position == LB_ERRSPACE) continue;
    Send(LB_SETSEL, TRUE, position);
    added.push_back(path);
  }
  WidenListExtent(added);
}

void ListBoxView::SetSelected(int position, bool selected) {
  Send(LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(position));
}

// The two 16-bit halves are the ends of the range; the list box starts at the lower
// one, so last, first gives the argument 0xFFFF for Select All and Select None.
void ListBoxView::SetRangeSelected(int first, int last, bool selected) {
  Send(LB_SELITEMRANGE, selected ? TRUE : FALSE,
       MAKELPARAM(static_cast<WORD>(last), static_cast<WORD>(first)));
}

void ListBoxView::DeleteEntry(int position) {
  Send(LB_DELETESTRING, static_cast<WPARAM>(position), 0);
  deleted_any_ = true;
}

void ListBoxView::DeleteAllEntries() {
  Send(LB_RESETCONTENT, 0, 0);
  deleted_any_ = true;
}

}  // namespace opalwing::shell
