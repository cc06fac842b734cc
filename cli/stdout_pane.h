#pragma once

#include "reporting/output_pane.h"

namespace opalwing {

// Standard output as a pane that is never emptied: every message stays. Redirected to
// a file or a pipe, it takes the pane's UTF-8 bytes exactly; a Windows console window
// is given the text as UTF-16, since it would show UTF-8 bytes in its own code page.
// On a terminal or a console, control characters are shown as visible escapes.
class StdoutPane final : public OutputPane {
 public:
  StdoutPane();
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view text) override { InsertMessage(text, {}); }
  void InsertMessage(std::string_view text, std::span<const OutsideSpan> outside) override;
  // On standard error, on a line of its own, so that standard output keeps the
  // messages alone; the run then fails.
  void NoteLogWriteFailed() override;
  bool LogWriteFailed() const { return log_write_failed_; }

 private:
  bool log_write_failed_ = false;
#ifdef _WIN32
  void* console_ = nullptr;  // the console's handle when standard output is one
#endif
};

}  // namespace opalwing
