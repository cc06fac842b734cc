// The output pane as the message sink fills it: line breaks, the caret, the
// 512-line limit, and Clear Output.
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <memory>
#include <string>

#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "shell/common/held_pane.h"
#include "tests/shell/qt/window_test.h"

using opalwing::OutputMessage;
using opalwing::shell::qt::OutputPaneView;
using opalwing::shell::qt::testing::WindowTest;

// Messages go in through OutputMessage, as the program sends them, and the result is read from the
// view in the driver's window. Several tests compare the whole pane with just what they sent, so
// they need a pane that is empty at the start.
class OutputPaneTest : public WindowTest {
  Q_OBJECT

 private slots:
  void lineEndsBecomeLineBreaks_data();
  void lineEndsBecomeLineBreaks();
  void messageGoesInAtTheCaretBesideAUserSelection();
  void paneIsEmptiedBeforeAMessageOnlyOverTheLimit_data();
  void paneIsEmptiedBeforeAMessageOnlyOverTheLimit();
  void lineCountFollowsThePaneText_data();
  void lineCountFollowsThePaneText();
  void manyMessagesEmptyThePaneAtTheLimit();
  void heldPaneEndsAsIfEachMessageHadGoneIn_data();
  void heldPaneEndsAsIfEachMessageHadGoneIn();
  void longLinesAreNotWrapped();
  void clearOutputEmptiesThePaneOnly();

};

// The line count is the number of breaks plus one, because the text after the last break counts as
// a line even when empty. "\r\na\r\n\r\nb\nc" has four breaks and so five lines.
void OutputPaneTest::lineEndsBecomeLineBreaks_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("lines");
  QTest::newRow("CR LF") << QByteArray("abc\r\ndef") << "abc\ndef" << 2;
  QTest::newRow("bare LF, last line empty") << QByteArray("abc\ndef\n") << "abc\ndef\n" << 3;
  QTest::newRow("no line end") << QByteArray("abc") << "abc" << 1;
  QTest::newRow("empty lines kept") << QByteArray("\r\na\r\n\r\nb\nc") << "\na\n\nb\nc" << 5;
  QTest::newRow("tab and non-ASCII") << QByteArray("K\xC3\xA4se\t\xC2\xA5\r\n")
                                     << QString::fromUtf8("K\xC3\xA4se\t\xC2\xA5\n") << 2;
}

void OutputPaneTest::lineEndsBecomeLineBreaks() {
  QFETCH(QByteArray, message);
  QFETCH(QString, shown);
  QFETCH(int, lines);
  OutputMessage(message.toStdString());
  QCOMPARE(driver_->PaneText(), shown);
  QCOMPARE(driver_->Pane()->LineCount(), lines);
  // LineCount() is the pane's own count and blockCount() is Qt's; both must agree with the table,
  // so that the pane's count cannot drift from the document.
  QCOMPARE(driver_->Pane()->blockCount(), lines);
  // The log keeps the message's own bytes, ended by a zero byte.
  QVERIFY(driver_->LogBytes().contains(message + QByteArray(1, '\0')));
}

// A click moves the caret and the next message goes there; a selection the user
// made stays, and the message follows it.
void OutputPaneTest::messageGoesInAtTheCaretBesideAUserSelection() {
  OutputMessage("first\r\nsecond\r\n");
  auto* pane = driver_->Pane();
  // cursorRect gives the place of the document's first position, and one pixel to the left keeps
  // the click on the near side of the first letter. The caret lands at 0, so X goes in before
  // "first".
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                    pane->cursorRect(QTextCursor(pane->document())).center() + QPoint(-1, 0));
  OutputMessage("X");
  QCOMPARE(driver_->PaneText(), QStringLiteral("Xfirst\nsecond\n"));
  pane->setFocus();
  QTest::keyClick(pane, Qt::Key_Home);
  // Home and then Shift+End select from 0 to 6. Y must go in at 6 without replacing the selected
  // text, which is what inserting at a cursor with a selection would normally do.
  QTest::keyClick(pane, Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("Xfirst"));
  OutputMessage("Y");
  QCOMPARE(driver_->PaneText(), QStringLiteral("XfirstY\nsecond\n"));
}

// The limit is tested against what the pane holds before a message goes in. With 511 breaks it
// holds 512 lines, so "next" is added and makes 513; with 512 breaks it already holds 513 and is
// emptied first.
void OutputPaneTest::paneIsEmptiedBeforeAMessageOnlyOverTheLimit_data() {
  QTest::addColumn<int>("lineBreaks");
  QTest::addColumn<bool>("emptied");
  QTest::newRow("511 breaks, 512 lines: added") << 511 << false;
  QTest::newRow("512 breaks, 513 lines: emptied first") << 512 << true;
  QTest::newRow("2000 breaks in one message: emptied first") << 2000 << true;
}

void OutputPaneTest::paneIsEmptiedBeforeAMessageOnlyOverTheLimit() {
  QFETCH(int, lineBreaks);
  QFETCH(bool, emptied);
  std::string many;
  for (int line = 0; line < lineBreaks; ++line) many += "line\r\n";
  OutputMessage(many);
  // One message is never split, whatever its length.
  QCOMPARE(driver_->Pane()->LineCount(), lineBreaks + 1);
  OutputMessage("next\r\n");
  if (emptied) {
    QCOMPARE(driver_->PaneText(), QStringLiteral("next\n"));
  } else {
    QCOMPARE(driver_->Pane()->LineCount(), lineBreaks + 2);
    QVERIFY(driver_->PaneText().endsWith(QStringLiteral("line\nnext\n")));
  }
}

// Each step is a message, "<click N>" (the caret put at N) or "<clear>" (Clear
// Output); after every step the kept count must match a count of the pane's text.
void OutputPaneTest::lineCountFollowsThePaneText_data() {
  QTest::addColumn<QList<QByteArray>>("steps");
  QTest::newRow("CR LF, LF and CR in one message") << QList<QByteArray>{"a\r\nb\nc\rd"};
  QTest::newRow("CR and LF in separate messages") << QList<QByteArray>{"a\r", "\nb", "\r"};
  QTest::newRow("in the middle after a click")
      << QList<QByteArray>{"one\r\ntwo\r\n", "<click 2>", "x\r\ny\n", "z\r"};
  QTest::newRow("Clear Output, then more") << QList<QByteArray>{"a\r\nb\r\n", "<clear>", "c\n"};
  QTest::newRow("empty message and no line end") << QList<QByteArray>{"", "abc", "def"};
}

void OutputPaneTest::lineCountFollowsThePaneText() {
  QFETCH(QList<QByteArray>, steps);
  OutputPaneView* pane = driver_->Pane();
  for (const QByteArray& step : steps) {
    if (step == "<clear>") {
      driver_->Click("clearOutputButton");
    } else if (step.startsWith("<click ")) {
      // This cursor is separate from the pane's own and only finds the pixel to click; the click
      // is what moves the pane's caret.
      QTextCursor caret(pane->document());
      // Drops the seven characters of "<click " and the closing bracket: "<click 2>" has nine
      // characters, so 9 - 8 = 1 character is taken from index 7, the "2".
      caret.setPosition(step.mid(7, step.size() - 8).toInt());
      QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                        pane->cursorRect(caret).center());
      // Makes sure that the click landed where the step says, or the next message would test some
      // other place.
      QCOMPARE(pane->textCursor().position(), caret.position());
    } else {
      OutputMessage(step.toStdString());
    }
    QCOMPARE(pane->LineCount(),
             opalwing::CountPaneLines(driver_->PaneText().toUtf8().toStdString()));
  }
}

// Message 513 finds 513 lines and empties the pane; message 1025 does it again.
void OutputPaneTest::manyMessagesEmptyThePaneAtTheLimit() {
  for (int number = 0; number < 1100; ++number) {
    // Appended piece by piece: GCC 12 in a Release build warns wrongly (restrict) about
    // "m" + std::to_string(number).
    std::string message = std::to_string(number);
    message.insert(0, 1, 'm');
    message.append("\r\n");
    OutputMessage(message);
  }
  QVERIFY(driver_->PaneText().startsWith(QStringLiteral("m1024\nm1025\n")));
  QVERIFY(driver_->PaneText().endsWith(QStringLiteral("m1099\n")));
  QCOMPARE(driver_->Pane()->LineCount(), 1100 - 1024 + 1);
}

// While a command runs the pane gathers its messages and inserts them once at the
// end: it must end with the text, caret and count that inserting each would leave.
void OutputPaneTest::heldPaneEndsAsIfEachMessageHadGoneIn_data() {
  QTest::addColumn<QList<QByteArray>>("before");  // shown before the command
  QTest::addColumn<int>("anchor");                // the user's selection then; -1: none
  QTest::addColumn<int>("position");
  QTest::addColumn<QList<QByteArray>>("during");
  // Into an empty pane, the first 512 of these make 513 lines, so the 513th empties it and the
  // last three remain.
  const QList<QByteArray> lines(515, "line\r\n");
  QTest::newRow("one after another") << QList<QByteArray>{"start\r\n"} << -1 << -1
                                     << QList<QByteArray>{"a\r\n", "b\n", "c\r", "d"};
  QTest::newRow("CR and LF apart") << QList<QByteArray>{} << -1 << -1
                                   << QList<QByteArray>{"one\r", "\ntwo\r", "\n"};
  // A line break takes one position: "abc" ends at 3, "d" starts at 4, and 5 lies between "d" and
  // "e".
  QTest::newRow("at a caret in the middle") << QList<QByteArray>{"abc\r\ndefg"} << 5 << 5
                                            << QList<QByteArray>{"X\r\n", "Y"};
  // Anchor 5 with position 2 is a selection made backwards, so its end is at the anchor and not at
  // the caret.
  QTest::newRow("beside a selection") << QList<QByteArray>{"abcdefg"} << 5 << 2
                                      << QList<QByteArray>{"X", "Y"};
  QTest::newRow("emptied part-way") << QList<QByteArray>{} << -1 << -1 << lines;
  // 510 breaks make 511 lines. "a" and "b" bring them to 513, so "c" empties the pane, the
  // selection goes with the text, and "c", "d" and "last" are left.
  QTest::newRow("emptied part-way after a selection")
      << QList<QByteArray>(510, "line\r\n") << 3 << 1
      << QList<QByteArray>{"a\r\n", "b\r\n", "c\r\n", "d\r\n", "last"};
  // Holding and releasing without a message must leave the user's selection from 0 to 2 alone.
  QTest::newRow("nothing said") << QList<QByteArray>{"abc"} << 0 << 2 << QList<QByteArray>{};
}

void OutputPaneTest::heldPaneEndsAsIfEachMessageHadGoneIn() {
  QFETCH(QList<QByteArray>, before);
  QFETCH(int, anchor);
  QFETCH(int, position);
  QFETCH(QList<QByteArray>, during);
  OutputPaneView* pane = driver_->Pane();
  // The window's session attached the held pane over the view.
  auto* held_pane = static_cast<opalwing::shell::HeldPane*>(opalwing::InstalledOutputPane());
  struct End {
    QString text;
    int anchor, position, lines;
  } ends[2];
  // The pass without holding comes first and fills ends[0] as the reference; the held pass fills
  // ends[1]. Both use the same view, so each starts by emptying it.
  for (const bool held : {false, true}) {
    held_pane->Clear();
    for (const QByteArray& message : before) OutputMessage(message.toStdString());
    if (anchor >= 0) {
      QTextCursor selection(pane->document());
      selection.setPosition(anchor);
      selection.setPosition(position, QTextCursor::KeepAnchor);
      // The selection exists only in the local cursor until it is handed to the pane here.
      pane->setTextCursor(selection);
    }
    if (held) held_pane->Hold();
    for (const QByteArray& message : during) OutputMessage(message.toStdString());
    // The end state is read only after Release(), since the gathered messages go into the view at
    // that point.
    if (held) held_pane->Release();
    ends[held] = {driver_->PaneText(), pane->textCursor().anchor(), pane->textCursor().position(),
                  pane->LineCount()};
  }
  QCOMPARE(ends[1].text, ends[0].text);
  QCOMPARE(ends[1].anchor, ends[0].anchor);
  QCOMPARE(ends[1].position, ends[0].position);
  QCOMPARE(ends[1].lines, ends[0].lines);
  // Checked against the text as well, because two passes with the same wrong count would agree
  // with each other.
  QCOMPARE(ends[1].lines, opalwing::CountPaneLines(ends[1].text.toUtf8().toStdString()));
}

void OutputPaneTest::longLinesAreNotWrapped() {
  OutputMessage(std::string(2000, 'w') + "\r\n");
  QCOMPARE(driver_->Pane()->blockCount(), 2);
  // A block's layout counts the rows it is drawn in, so 1 means the 2000 letters were not folded;
  // the scroll bar check below shows that they run past the pane's width.
  QCOMPARE(driver_->Pane()->document()->firstBlock().layout()->lineCount(), 1);
  QVERIFY(driver_->Pane()->horizontalScrollBar()->maximum() > 0);
}

// The list, its selection, the buttons and the log stay as they were.
void OutputPaneTest::clearOutputEmptiesThePaneOnly() {
  driver_->Open({"/b.syx", "/a.syx", "/c.syx"});
  driver_->ClickRows({1});
  OutputMessage("to be cleared\r\n");
  const QByteArray log_before = driver_->LogBytes();
  driver_->Click("clearOutputButton");
  QVERIFY(driver_->PaneText().isEmpty());
  // The files were opened as b, a, c but are listed sorted, so the selected row 1 is /b.syx.
  QCOMPARE(driver_->Entries(), QStringList({"/a.syx", "/b.syx", "/c.syx"}));
  QCOMPARE(driver_->SelectedRows(), std::vector<int>({1}));
  QCOMPARE(driver_->LogBytes(), log_before);
  QVERIFY(driver_->Button("removeButton")->isEnabled());
  QVERIFY(driver_->Button("selectAllButton")->isEnabled());
  // Messages start again at the top of the emptied pane.
  OutputMessage("after\r\n");
  QCOMPARE(driver_->PaneText(), QStringLiteral("after\n"));
}

QTEST_MAIN(OutputPaneTest)
#include "output_pane_test.moc"
