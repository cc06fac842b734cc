#include "shell/qt/output_pane_view.h"

#include <QByteArray>
#include <QString>
#include <QTextCursor>

namespace opalwing::shell::qt {
namespace {

// Messages end their lines in CR LF, a bare LF or a bare CR; the text view breaks
// lines at LF alone and would make two lines of a CR LF.
QString ToPaneText(std::string_view text) {
  QString converted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  converted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return converted;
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

// Emptied through a cursor while the layout is held, so that the held changes stay
// one edit.
void OutputPaneView::Clear() {
  if (held_changes_.isNull()) {
    clear();
    return;
  }
  QTextCursor everything(document());
  everything.select(QTextCursor::Document);
  everything.removeSelectedText();
}

// Text inserted at the caret moves the caret behind it, so the view's own cursor
// needs setting only to drop a selection; setting it would also scroll to it.
void OutputPaneView::InsertAtCaret(std::string_view text) {
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) {
    cursor.clearSelection();
    setTextCursor(cursor);
  }
  cursor.insertText(ToPaneText(text));
  if (held_changes_.isNull()) ensureCursorVisible();
}

// Each change reported on its own makes the view lay out the text and resize its
// scroll bars, a cost that grows with the pane's text; one edit block defers that
// to its end.
void OutputPaneView::HoldLayout(bool hold) {
  if (hold && held_changes_.isNull()) {
    held_changes_ = QTextCursor(document());
    held_changes_.beginEditBlock();
  } else if (!hold && !held_changes_.isNull()) {
    held_changes_.endEditBlock();
    held_changes_ = QTextCursor();
    ensureCursorVisible();
  }
}

}  // namespace opalwing::shell::qt
