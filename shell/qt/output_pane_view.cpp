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

int OutputPaneView::LineCount() const {
  return CountPaneLines(toPlainText().toUtf8().toStdString());
}

void OutputPaneView::Clear() { clear(); }

void OutputPaneView::InsertAtCaret(std::string_view text) {
  QTextCursor cursor = textCursor();
  cursor.clearSelection();
  cursor.insertText(ToPaneText(text));
  setTextCursor(cursor);
}

}  // namespace opalwing::shell::qt
