#include "reporting/output_pane.h"

namespace opalwing {
namespace {
OutputPane* installed_pane = nullptr;
}  // namespace

void InstallOutputPane(OutputPane* pane) { installed_pane = pane; }
OutputPane* InstalledOutputPane() { return installed_pane; }

int CountPaneLines(std::string_view text) {
  int lines = 1;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '\r') {
      ++lines;
      if (pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    } else if (text[pos] == '\n') {
      ++lines;
    }
  }
  return lines;
}

int LineBreaksAdded(char before, std::string_view inserted, char after) {
  if (inserted.empty()) return 0;
  const auto pair = [](char first, char second) { return first == '\r' && second == '\n' ? 1 : 0; };
  return CountPaneLines(inserted) - 1 - pair(before, inserted.front()) -
         pair(inserted.back(), after) + pair(before, after);
}

}  // namespace opalwing
