#include "tests/support/log_entries.h"

namespace opalwing::testing {

std::vector<std::string> ParseLogEntries(std::string_view log) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (std::size_t end; (end = log.find('\0', start)) != std::string_view::npos; start = end + 1) {
    entries.emplace_back(log.substr(start, end - start));
  }
  if (start < log.size()) entries.push_back(std::string(log.substr(start)) + "(no zero byte)");
  return entries;
}

}  // namespace opalwing::testing
