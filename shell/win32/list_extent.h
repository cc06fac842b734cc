// The file list's horizontal extent, kept at the width of its widest entry so that
// the list's horizontal scroll bar appears when a path is wider than the list.
#pragma once

#include <string_view>

namespace opalwing::shell {

// After an entry was added: widens the extent if this entry is the widest.
void WidenListExtent(std::wstring_view entry);

// After entries were removed: measures every remaining entry anew.
void FitListExtent();

}  // namespace opalwing::shell
