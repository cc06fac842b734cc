#include "shell/common/memory_file_list.h"

#include <algorithm>
#include <cctype>

namespace opalwing::shell {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

int MemoryFileList::EntryCount() const { return static_cast<int>(entries_.size()); }

int MemoryFileList::SelectedCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; }));
}

std::vector<int> MemoryFileList::SelectedPositions(std::size_t limit) const {
  std::vector<int> positions;
  for (std::size_t i = 0; i < entries_.size() && positions.size() < limit; ++i) {
    if (entries_[i].selected) positions.push_back(static_cast<int>(i));
  }
  return positions;
}

std::filesystem::path MemoryFileList::EntryPath(int position) const {
  return entries_.at(static_cast<std::size_t>(position)).path;
}

void MemoryFileList::InsertSelected(std::span<const std::filesystem::path> paths) {
  for (const std::filesystem::path& path : paths) InsertSorted(path, true);
}

void MemoryFileList::SetSelected(int position, bool selected) {
  entries_.at(static_cast<std::size_t>(position)).selected = selected;
}

void MemoryFileList::SetRangeSelected(int first, int last, bool selected) {
  for (int i = std::max(first, 0); i <= last && i < EntryCount(); ++i) {
    entries_[static_cast<std::size_t>(i)].selected = selected;
  }
}

void MemoryFileList::DeleteEntry(int position) {
  entries_.erase(entries_.begin() + position);
}

void MemoryFileList::DeleteAllEntries() {
  while (!entries_.empty()) DeleteEntry(EntryCount() - 1);
}

void MemoryFileList::InsertSorted(const std::filesystem::path& path, bool selected) {
  Entry entry{path, sort_by_ == SortBy::kPath ? path.string() : path.filename().string(),
              selected};
  const auto place = std::upper_bound(entries_.begin(), entries_.end(), entry.sort_text,
                                      [](const std::string& text, const Entry& other) {
                                        return LessIgnoringCase(text, other.sort_text);
                                      });
  entries_.insert(place, std::move(entry));
}

}  // namespace opalwing::shell
