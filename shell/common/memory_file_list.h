// A file list kept in memory, for a front end without a list control of its own
// (the browser page) and for the tests of the list commands. It sorts as the
// windows' list controls do: without regard to ASCII case, a new entry after those
// that compare equal, and a range that runs past the end is cut at the last entry.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/common/file_list_view.h"

namespace opalwing::shell {

class MemoryFileList : public FileListView {
 public:
  // What an entry is sorted by: its whole path, as the windows' lists sort, or its
  // file name alone, for a list whose paths differ only in made-up folders.
  enum class SortBy { kPath, kFileName };

  struct Entry {
    std::filesystem::path path;
    std::string sort_text;
    bool selected = false;
  };

  explicit MemoryFileList(SortBy sort_by = SortBy::kPath) : sort_by_(sort_by) {}

  const std::vector<Entry>& Entries() const { return entries_; }

  int EntryCount() const override;
  int SelectedCount() const override;
  std::vector<int> SelectedPositions(std::size_t limit) const override;
  std::filesystem::path EntryPath(int position) const override;
  void InsertSelected(std::span<const std::filesystem::path> paths) override;
  void SetSelected(int position, bool selected) override;
  void SetRangeSelected(int first, int last, bool selected) override;
  void DeleteEntry(int position) override;
  // Each entry through DeleteEntry, from the last one down.
  void DeleteAllEntries() override;

 protected:
  void InsertSorted(const std::filesystem::path& path, bool selected);

 private:
  SortBy sort_by_;
  std::vector<Entry> entries_;
};

}  // namespace opalwing::shell
