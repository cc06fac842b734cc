#include "tests/shell/common/memory_file_list.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace opalwing::shell::testing {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

MemoryFileList::MemoryFileList(const std::string& entries) {
  std::istringstream words(entries);
  std::string word;
  while (words >> word) {
    const bool selected = word.back() == '*';
    if (selected) word.pop_back();
    InsertSorted(word, selected);
  }
}

std::string MemoryFileList::Entries() const {
  std::string text;
  for (const Entry& entry : entries_) {
    if (!text.empty()) text += ' ';
    text += entry.path + (entry.selected ? "*" : "");
  }
  return text;
}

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
  for (const auto& path : paths) InsertSorted(path.string(), true);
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

void MemoryFileList::DeleteAllEntries() { entries_.clear(); }

void MemoryFileList::InsertSorted(const std::string& path, bool selected) {
  const auto place = std::upper_bound(
      entries_.begin(), entries_.end(), path,
      [](const std::string& text, const Entry& entry) { return LessIgnoringCase(text, entry.path); });
  entries_.insert(place, Entry{path, selected});
}

}  // namespace opalwing::shell::testing
