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

  // Makes the entry's folder the working folder and gives the picked name, so that
  // a conversion's messages name the file as the user picked it.
  std::filesystem::path EntryPath(int position) const override;
  // The entry's folder goes with it.
  void DeleteEntry(int position) override;
};

}  // namespace opalwing::web
