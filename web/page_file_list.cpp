#include "web/page_file_list.h"

namespace opalwing::web {

std::filesystem::path PageFileList::EntryShownName(int position) const {
  return EntryPath(position).filename();
}

// The file and whatever was written beside it, so that the page's memory does not
// grow with every file ever added.
void PageFileList::DeleteEntry(int position) {
  std::error_code ignored;
  std::filesystem::remove_all(MemoryFileList::EntryPath(position).parent_path(), ignored);
  MemoryFileList::DeleteEntry(position);
}

}  // namespace opalwing::web
