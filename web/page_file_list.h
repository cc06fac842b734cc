// The page's file list. Each entry is a file the user picked, written into the
// in-memory file system in a folder of its own, so that two files of the same name
// never meet. Entries are kept sorted by the picked name without regard to ASCII
// case, a new entry after those that compare equal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/common/file_list_view.h"

namespace opalwing::web {

class PageFileList final : public shell::FileListView {
 public:
  int EntryCount() const override;
  int SelectedCount() const override;
  std::vector<int> SelectedPositions(std::size_t limit) const override;
  // Makes the entry's folder the working folder and gives the picked name, so that
  // a conversion's messages name the file as the user picked it.
  std::filesystem::path EntryPath(int position) const override;
  // Each path is an entry's folder and picked name: /<folder>/<name>.
  void InsertSelected(std::span<const std::filesystem::path> paths) override;
  void SetSelected(int position, bool selected) override;
  void SetRangeSelected(int first, int last, bool selected) override;
  void DeleteEntry(int position) override;
  void DeleteAllEntries() override;

  struct Entry {
    std::filesystem::path path;
    std::string name;
    bool selected = false;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace opalwing::web
