// A list in memory written as the tests write it: names separated by blanks, a '*'
// after a selected one ("a b* c").
#pragma once

#include <string>

#include "shell/common/memory_file_list.h"

namespace opalwing::shell::testing {

class DescribedFileList final : public MemoryFileList {
 public:
  explicit DescribedFileList(const std::string& entries = "");
  std::string Description() const;
};

}  // namespace opalwing::shell::testing
