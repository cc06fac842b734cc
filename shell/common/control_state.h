// Which list buttons and the Convert menu item are enabled, from the file list alone.
#pragma once

#include <cstddef>

namespace opalwing::shell {

// Convert and Remove take at most this many selected positions per command.
inline constexpr std::size_t kMaxSelectedPositions = 1024;
// Select All and Select None act on positions 0 to this one.
inline constexpr int kSelectRangeLast = 0xFFFF;

struct ControlStates {
  bool select_all = false;
  bool select_none = false;
  bool remove = false;
  bool clear_list = false;
  bool convert = false;  // the button and the menu item alike

  friend bool operator==(const ControlStates&, const ControlStates&) = default;
};

constexpr ControlStates ComputeControlStates(int entry_count, int selected_count) {
  const bool any_selected = selected_count > 0;
  return ControlStates{
      .select_all = entry_count > 0 && selected_count != entry_count,
      .select_none = any_selected,
      .remove = any_selected,
      .clear_list = entry_count > 0,
      .convert = any_selected,
  };
}

}  // namespace opalwing::shell
