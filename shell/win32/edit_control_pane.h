// The output pane of the Windows program: the main window's edit control,
// found anew through the main window for every call.
#pragma once

#include "reporting/output_pane.h"

namespace opalwing::shell {

class EditControlPane final : public OutputPane {
 public:
  int LineCount() const override;
  void Clear() override;
  void InsertAtCaret(std::string_view text) override;
};

// Installs the one pane of the program once the main window exists.
void InstallEditControlPane();

}  // namespace opalwing::shell
