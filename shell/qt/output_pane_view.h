// The output pane: a read-only text view without line wrap that the message sink
// writes into at the caret.
#pragma once

#include <QPlainTextEdit>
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
};

}  // namespace opalwing::shell::qt
