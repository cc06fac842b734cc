// A file list in memory that behaves as the front ends' lists: entries sorted without
// regard to ASCII case, a new entry after those that compare equal, a range that
// runs past the end cut at the last entry.
#pragma once

#include <string>
#include <vector>

#include "shell/common/file_list_view.h"

namespace opalwing::shell::testing {

class MemoryFileList final : public FileListView {
 public:
  // Entries as written in the tests: names separated by blanks, a '*' after a
  // selected one ("a b* c").
  explicit MemoryFileList(const std::string& entries = "");
  std::string Entries() const;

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
  struct Entry {
    std::string path;
    bool selected = false;
  };
  void InsertSorted(const std::string& path, bool selected);
  std::vector<Entry> entries_;
};

}  // namespace opalwing::shell::testing
