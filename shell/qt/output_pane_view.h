// The output pane: a read-only text view without line wrap that the message sink
// writes into at the caret.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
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

  // While held, the text changes as ever but the view lays it out, sizes its scroll
  // bars and scrolls to the caret only once, on release.
  void HoldLayout(bool hold);

 private:
  // Open while the layout is held: the document reports its changes as one at the end.
  QTextCursor held_changes_;
};

}  // namespace opalwing::shell::qt
