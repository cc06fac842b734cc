#pragma once

#include "reporting/output_pane.h"

namespace opalwing {

// Standard output as a pane that is never emptied: every message stays, byte for byte.
class StdoutPane final : public OutputPane {
 public:
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view text) override;
};

}  // namespace opalwing
