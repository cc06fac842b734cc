#include "shell/qt/output_pane_view.h"

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace opalwing::shell::qt {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

OutputPaneView::OutputPaneView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A visible caret that the user can place, so that the next message goes where
  // it stands, as in a read-only edit control.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Every line break of the pane's text starts a block, and the document keeps
// their number as the text changes.
int OutputPaneView::LineCount() const { return document()->blockCount(); }

// Messages end their lines in CR LF, a bare LF or a bare CR; the text view breaks
// lines at LF alone and would make two lines of a CR LF.
std::string OutputPaneView::ShownText(std::string_view message) const {
  std::string shown;
  shown.reserve(message.size());
  for (std::size_t at = 0; at < message.size(); ++at) {
    if (message[at] == '\r') {
      shown += '\n';
      if (at + 1 < message.size() && message[at + 1] == '\n') ++at;
    } else {
      shown += message[at];
    }
  }
  return shown;
}

// The view's own text holds no CR, so an LF is the only neighbour that matters.
PaneWidget::CaretNeighbours OutputPaneView::DropSelection() {
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) {
    cursor.clearSelection();
    setTextCursor(cursor);
  }
  const auto line_character = [this](int position) {
    if (position < 0 || position >= document()->characterCount() - 1) return '\0';
    return document()->characterAt(position) == QChar::ParagraphSeparator ? '\n' : 'x';
  };
  return {line_character(cursor.position() - 1), line_character(cursor.position())};
}

// Text inserted at the caret moves the caret behind it, so the view's own cursor
// needs setting only to drop a selection.
void OutputPaneView::InsertAtCaret(std::string_view shown) {
  DropSelection();
  textCursor().insertText(FromUtf8(shown));
}

void OutputPaneView::ReplaceText(std::string_view shown) {
  setPlainText(FromUtf8(shown));
  moveCursor(QTextCursor::End);
}

void OutputPaneView::ScrollToCaret() { ensureCursorVisible(); }

}  // namespace opalwing::shell::qt
