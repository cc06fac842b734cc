// The output pane's widget: a read-only text view without line wrap, which shell/common's
// held pane writes into at the caret.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

#include "shell/common/held_pane.h"

namespace opalwing::shell::qt {

class OutputPaneView : public QPlainTextEdit, public PaneWidget {
  Q_OBJECT

 public:
  explicit OutputPaneView(QWidget* parent = nullptr);

  int LineCount() const override;
  // Line ends become LF, the view's only line break.
  std::string ShownText(std::string_view message) const override;
  CaretNeighbours DropSelection() override;
  void InsertAtCaret(std::string_view shown) override;
  void ReplaceText(std::string_view shown) override;
  void ScrollToCaret() override;
};

}  // namespace opalwing::shell::qt
