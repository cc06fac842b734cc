// The page's file list. Each entry is a file the user picked, written into the
// in-memory file system in a folder of its own, so that two files of the same name
// never meet; entries are sorted by the picked name.
#pragma once

#include <filesystem>

#include "shell/common/memory_file_list.h"

namespace opalwing::web {

class PageFileList final : public shell::MemoryFileList {
 public:
  PageFileList() : MemoryFileList(SortBy::kFileName) {}

  // The picked name alone: the entry's folder is the page's own making.
  std::filesystem::path EntryShownName(int position) const override;
  // The entry's folder goes with it.
  void DeleteEntry(int position) override;
};

}  // namespace opalwing::web
