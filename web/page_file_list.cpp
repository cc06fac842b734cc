#include "web/page_file_list.h"

#include <algorithm>
#include <cctype>

namespace opalwing::web {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

int PageFileList::EntryCount() const { return static_cast<int>(entries_.size()); }

int PageFileList::SelectedCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; }));
}

std::vector<int> PageFileList::SelectedPositions(std::size_t limit) const {
  std::vector<int> positions;
  for (std::size_t i = 0; i < entries_.size() && positions.size() < limit; ++i) {
    if (entries_[i].selected) positions.push_back(static_cast<int>(i));
  }
  return positions;
}

std::filesystem::path PageFileList::EntryPath(int position) const {
  const Entry& entry = entries_.at(static_cast<std::size_t>(position));
  std::error_code ignored;
  std::filesystem::current_path(entry.path.parent_path(), ignored);
  return entry.name;
}

void PageFileList::InsertSelected(std::span<const std::filesystem::path> paths) {
  for (const std::filesystem::path& path : paths) {
    Entry entry{path, path.filename().string(), true};
    const auto place = std::upper_bound(entries_.begin(), entries_.end(), entry.name,
                                        [](const std::string& name, const Entry& other) {
                                          return LessIgnoringCase(name, other.name);
                                        });
    entries_.insert(place, std::move(entry));
  }
}

void PageFileList::SetSelected(int position, bool selected) {
  entries_.at(static_cast<std::size_t>(position)).selected = selected;
}

void PageFileList::SetRangeSelected(int first, int last, bool selected) {
  for (int i = std::max(first, 0); i <= last && i < EntryCount(); ++i) {
    entries_[static_cast<std::size_t>(i)].selected = selected;
  }
}

// A removed entry's folder goes with it (the file and whatever was written beside
// it), so that the page's memory does not grow with every file ever added.
void PageFileList::DeleteEntry(int position) {
  const auto entry = entries_.begin() + position;
  std::error_code ignored;
  std::filesystem::remove_all(entry->path.parent_path(), ignored);
  entries_.erase(entry);
}

void PageFileList::DeleteAllEntries() {
  while (!entries_.empty()) DeleteEntry(EntryCount() - 1);
}

}  // namespace opalwing::web
