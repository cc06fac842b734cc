// The file list's horizontal extent, kept at the width of its widest entry so that
// the list's horizontal scroll bar appears when a path is wider than the list.
#pragma once

#include <filesystem>
#include <span>

namespace opalwing::shell {

// After entries were added: widens the extent if one of them is the widest. They are
// measured together, with one device context, however many there are.
void WidenListExtent(std::span<const std::filesystem::path> added);

// After entries were removed, or once the list's font has changed (a move to a
// monitor of another scale): measures every remaining entry anew.
void FitListExtent();

}  // namespace opalwing::shell
