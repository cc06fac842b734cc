#include "tests/shell/common/described_file_list.h"

#include <sstream>

namespace opalwing::shell::testing {

DescribedFileList::DescribedFileList(const std::string& entries) {
  std::istringstream words(entries);
  std::string word;
  while (words >> word) {
    const bool selected = word.back() == '*';
    if (selected) word.pop_back();
    InsertSorted(word, selected);
  }
}

std::string DescribedFileList::Description() const {
  std::string text;
  for (const Entry& entry : Entries()) {
    if (!text.empty()) text += ' ';
    text += entry.path.string() + (entry.selected ? "*" : "");
  }
  return text;
}

}  // namespace opalwing::shell::testing
