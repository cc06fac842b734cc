// The file list box as the shared list commands see it.
#pragma once

#include <windows.h>

#include "shell/common/file_list_view.h"

namespace opalwing::shell {

// Lives for one command. The list box sorts the entries itself; the view keeps its
// horizontal extent at the width of the widest entry, so that a path wider than the
// list can be scrolled into view.
class ListBoxView final : public FileListView {
 public:
  explicit ListBoxView(HWND list) : list_(list) {}
  ListBoxView(const ListBoxView&) = delete;
  ListBoxView& operator=(const ListBoxView&) = delete;
  // Measures the remaining entries anew once the command has deleted any.
  ~ListBoxView() override;

  int EntryCount() const override;
  int SelectedCount() const override;
  std::vector<int> SelectedPositions(std::size_t limit) const override;
  std::filesystem::path EntryPath(int position) const override;
  void InsertSelected(std::span<const std::filesystem::path> paths) override;
  void SetSelected(int position, bool selected) override;
  void SetRangeSelected(int first, int last, bool selected) override;
  void DeleteEntry(int position) override;
  void DeleteAllEntries() override;

 private:
  LRESULT Send(UINT message, WPARAM first, LPARAM second) const;

  HWND list_;
  bool deleted_any_ = false;
};

}  // namespace opalwing::shell
