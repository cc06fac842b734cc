#include "web/page_file_list.h"

namespace opalwing::web {

std::filesystem::path PageFileList::EntryPath(int position) const {
  const std::filesystem::path path = MemoryFileList::EntryPath(position);
  std::error_code ignored;
  std::filesystem::current_path(path.parent_path(), ignored);
  return path.filename();
}

// The file and whatever was written beside it, so that the page's memory does not
// grow with every file ever added.
void PageFileList::DeleteEntry(int position) {
  std::error_code ignored;
  std::filesystem::remove_all(MemoryFileList::EntryPath(position).parent_path(), ignored);
  MemoryFileList::DeleteEntry(position);
}

}  // namespace opalwing::web
