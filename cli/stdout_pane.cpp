#include "cli/stdout_pane.h"

#include <cstdio>

namespace opalwing {

void StdoutPane::InsertAtCaret(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace opalwing
