// The output pane as the message sink sees it. Each front end installs its own at
// start (the Win32 edit control, the Qt text view, standard output); tests install
// an in-memory one.
#pragma once

#include <string_view>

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
};

// The pane that OutputMessage writes to; nullptr leaves messages for the log alone.
// The caller keeps the pane alive while it is installed.
void InstallOutputPane(OutputPane* pane);
OutputPane* InstalledOutputPane();

// The line count that every pane reports for its text: CR LF, a bare LF and a bare
// CR each end a line.
int CountPaneLines(std::string_view text);

}  // namespace opalwing
