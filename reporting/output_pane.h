// The output pane as the message sink sees it. Each front end installs its own at
// start (the Win32 edit control, the Qt text view, standard output); tests install
// an in-memory one.
#pragma once

#include <span>
#include <string_view>

#include "reporting/message_text.h"

namespace opalwing {

class OutputPane {
 public:
  virtual ~OutputPane() = default;
  // Line breaks plus one: an empty pane counts 1 line.
  virtual int LineCount() const = 0;
  // Empties the pane whole; the caret goes to its start.
  virtual void Clear() = 0;
  // Drops any selection (the caret stays) and inserts UTF-8 text at the caret.
  virtual void InsertAtCaret(std::string_view text) = 0;
  // A message whose outside spans are names and paths: a pane that shows text on a
  // terminal makes their control characters visible; a window's pane shows the text.
  virtual void InsertMessage(std::string_view text, std::span<const OutsideSpan> outside) {
    static_cast<void>(outside);
    InsertAtCaret(text);
  }
  // A message could not be written to the log; the message itself follows. A window's
  // pane shows the notice in front of it, on the same line, as it has always been; a
  // front end without a window may say it elsewhere.
  virtual void NoteLogWriteFailed() { InsertAtCaret(kLogWriteFailedNotice); }

  static constexpr char kLogWriteFailedNotice[] = "** Unable to write to log file";
};

// The pane that OutputMessage writes to; nullptr leaves messages for the log alone.
// The caller keeps the pane alive while it is installed.
void InstallOutputPane(OutputPane* pane);
OutputPane* InstalledOutputPane();

// The line count that every pane reports for its text: CR LF, a bare LF and a bare
// CR each end a line.
int CountPaneLines(std::string_view text);

// The line breaks a pane's text gains when `inserted` goes in between the characters
// `before` and `after` ('\0' where there is none). A CR and an LF that come to stand
// side by side are one break, and an insertion between them parts them into two, so
// a pane that keeps its count as it changes never has to count its whole text again.
int LineBreaksAdded(char before, std::string_view inserted, char after);

}  // namespace opalwing
