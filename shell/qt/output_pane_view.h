// The output pane: a read-only text view without line wrap that the message sink
// writes into at the caret.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string_view>

#include "reporting/output_pane.h"

namespace opalwing::shell::qt {

class OutputPaneView : public QPlainTextEdit, public OutputPane {
  Q_OBJECT

 public:
  explicit OutputPaneView(QWidget* parent = nullptr);

  int LineCount() const override;
  void Clear() override;
  void InsertAtCaret(std::string_view text) override;

  // While held (a command runs), messages are gathered here and go into the document
  // as one insertion on release: text that the 512-line rule empties away before
  // the end is never laid out at all, and the document's cost per insertion is paid
  // once. The pane ends with the text and caret that inserting each message would
  // have left.
  void Hold();
  void Release();

 private:
  void InsertShown(const QString& shown);

  bool held_ = false;
  bool emptied_while_held_ = false;
  int lines_before_hold_ = 1;
  bool inserted_while_held_ = false;
  QString held_text_;  // to go in at the caret, as shown (line breaks as LF)
  int held_line_breaks_ = 0;
};

}  // namespace opalwing::shell::qt
