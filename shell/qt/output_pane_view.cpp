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
int OutputPaneView::LineCount() const {
  if (!held_) return document()->blockCount();
  return (emptied_while_held_ ? 1 : lines_before_hold_) + held_line_breaks_;
}

void OutputPaneView::Clear() {
  if (held_) {
    emptied_while_held_ = true;
    held_text_.clear();
    held_line_breaks_ = 0;
  } else {
    clear();
  }
}

void OutputPaneView::InsertAtCaret(std::string_view text) {
  const QString shown = ToPaneText(text);
  if (held_) {
    inserted_while_held_ = true;
    held_text_ += shown;
    held_line_breaks_ += static_cast<int>(shown.count(QLatin1Char('\n')));
    return;
  }
  InsertShown(shown);
}

// Text inserted at the caret moves the caret behind it, so the view's own cursor
// needs setting only to drop a selection.
void OutputPaneView::InsertShown(const QString& shown) {
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) {
    cursor.clearSelection();
    setTextCursor(cursor);
  }
  cursor.insertText(shown);
  ensureCursorVisible();
}

void OutputPaneView::Hold() {
  held_ = true;
  emptied_while_held_ = false;
  lines_before_hold_ = document()->blockCount();
  inserted_while_held_ = false;
  held_text_.clear();
  held_line_breaks_ = 0;
}

void OutputPaneView::Release() {
  if (!held_) return;
  held_ = false;
  if (emptied_while_held_) clear();
  if (inserted_while_held_) InsertShown(held_text_);
  held_text_ = QString();
}

}  // namespace opalwing::shell::qt
