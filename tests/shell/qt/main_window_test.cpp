// The main window as a person meets it: its layout, menu, keyboard, About box and
// the ways it closes.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "reporting/message_sink.h"
#include "shell/common/window_layout.h"
#include "shell/qt/dialog_units.h"
#include "tests/shell/qt/window_test.h"

using opalwing::shell::ControlDescription;
using opalwing::shell::ControlRole;
using opalwing::shell::kAboutBox;
using opalwing::shell::kMainMenu;
using opalwing::shell::kMainWindow;
using opalwing::shell::qt::DialogUnits;
using opalwing::shell::qt::testing::WindowTest;

namespace {

// The length goes in with the pointer because a string_view need not end in a zero byte.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every control of a dialog description where the table puts it, in pixels at the
// dialog's font, with its text and its starting state.
void ExpectLaidOutFromTable(const QWidget* dialog, const QWidget* client_area,
                            const opalwing::shell::DialogDescription& description) {
  // Wanted places are worked out from the font the dialog really has, so the comparison holds
  // whatever font the machine gives it.
  const DialogUnits scale(dialog->font());
  for (const ControlDescription& expected : description.controls) {
    const QString name = FromView(expected.name);
    auto* control = client_area->findChild<QWidget*>(name);
    // A failed check returns from this helper only, not from the test that called it. A caller
    // with more steps to take has to ask QTest::currentTestFailed() itself.
    QVERIFY2(control != nullptr, qPrintable(name));
    // findChild searches the whole tree below client_area, so a control nested deeper would be
    // found too. Its place is relative to its parent and can be compared with the table only when
    // that parent is client_area.
    QCOMPARE(control->parentWidget(), client_area);
    const auto& at = expected.place;
    const QRect wanted = scale.ToPixels(at.x, at.y, at.width, at.height);
    if (expected.role == ControlRole::kLabel) {
      // A label only grows, around its anchor, when the font is too wide for it.
      QCOMPARE(control->geometry().top(), wanted.top());
      QCOMPARE(control->geometry().height(), wanted.height());
      QVERIFY2(control->geometry().width() >= wanted.width(), qPrintable(name));
    } else {
      QCOMPARE(control->geometry(), wanted);
    }
    QCOMPARE(control->isEnabled(), !expected.Has(opalwing::shell::kStartsDisabled));
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), FromView(expected.text));
      // Compared both ways: the default button must be default, and a button with another role
      // must not be.
      QCOMPARE(button->isDefault(), expected.role == ControlRole::kDefaultButton);
    }
    if (auto* label = qobject_cast<QLabel*>(control); label && !expected.text.empty()) {
      QCOMPARE(label->text(), FromView(expected.text));
      // The masked alignment is a set of flags; bool() reduces it to yes or no for the comparison
      // with the table's flag.
      QCOMPARE(bool(label->alignment() & Qt::AlignHCenter),
               expected.Has(opalwing::shell::kCentred));
    }
  }
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row that the slot of the same name
// ending in _data adds. The closing test ends with its window gone and the rows after it use a
// window again, so the tests rely on WindowTest to provide a new driver_ for each run.
class MainWindowTest : public WindowTest {
  Q_OBJECT

 private slots:
  void startsFixedAndEmptyWithConvertGrayed();
  void controlsStandWhereTheTableTakesThem();
  void tabVisitsControlsInTemplateOrder();
  void menuBarHoldsTheItemsAndMnemonics();
  void escapeDoesNothing();
  void enterPressesOnlyAFocusedButton_data();
  void enterPressesOnlyAFocusedButton();
  void aboutBoxIsLaidOutFromTheTableAndClosesAnyWay_data();
  void aboutBoxIsLaidOutFromTheTableAndClosesAnyWay();
  void closingEndsProgramAndClosesLog_data();
  void closingEndsProgramAndClosesLog();
  void iconCornersAreTransparent_data();
  void iconCornersAreTransparent();

};

void MainWindowTest::startsFixedAndEmptyWithConvertGrayed() {
  auto* window = driver_->Window();
  QCOMPARE(window->windowTitle(), FromView(kMainWindow.caption));
  // Equal smallest and largest sizes are what keep the user from resizing the window.
  QCOMPARE(window->minimumSize(), window->maximumSize());
  QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
  const DialogUnits units(window->font());
  QCOMPARE(window->size(), units.ToPixels(kMainWindow.place.width, kMainWindow.place.height));
  QCOMPARE(driver_->List()->count(), 0);
  QVERIFY(driver_->PaneText().isEmpty());
  QVERIFY(driver_->Pane()->isReadOnly());
  QCOMPARE(driver_->Pane()->lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(driver_->List()->selectionMode(), QAbstractItemView::ExtendedSelection);
  QVERIFY(opalwing::IsLogOpen());
  // The test opens no log itself: by the time the window shows, the log must be open and its
  // opening entry must be the first thing in the file.
  QVERIFY(driver_->LogBytes().startsWith("------- Log Opened  "));
}

// Positions are in dialog units of the client area below the menu bar.
void MainWindowTest::controlsStandWhereTheTableTakesThem() {
  // Nothing may be opened before this call, because the helper also compares each control's
  // enabled state with the table's starting state.
  ExpectLaidOutFromTable(driver_->Window(), driver_->Window()->centralWidget(), kMainWindow);
}

void MainWindowTest::tabVisitsControlsInTemplateOrder() {
  // With entries, all selected, Select All is disabled and so skipped.
  driver_->Open({"/b.syx", "/a.syx"});
  // Opening selects both entries. Clearing that and clicking row 0 leaves one of two selected,
  // which enables Select All; the walk needs every tab stop of the table enabled, since Tab passes
  // over disabled controls.
  driver_->Click("selectNoneButton");
  driver_->ClickRows({0});
  QVERIFY(driver_->Button("selectAllButton")->isEnabled());
  QStringList expected;
  for (const ControlDescription& control : kMainWindow.controls) {
    if (control.Has(opalwing::shell::kTabStop)) expected << FromView(control.name);
  }
  // The first stop is expected again at the end, so the walk must also wrap around. With stops A,
  // B and C, expected is A, B, C, A and the loop presses Tab three times.
  expected << expected.front();
  driver_->Button("selectAllButton")->setFocus();
  // focusWidget() is null while no window of the program is active; the driver activates the
  // window when it makes it. The name read here must be that of the table's first tab stop, or the
  // lists differ from the start.
  QStringList visited = {QApplication::focusWidget()->objectName()};
  for (int step = 1; step < expected.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
}

void MainWindowTest::menuBarHoldsTheItemsAndMnemonics() {
  QStringList seen;
  for (QAction* title : driver_->Window()->menuBar()->actions()) {
    seen << title->text();
    for (QAction* item : title->menu()->actions()) {
      // Titles and items go into one flat list, so the comparison covers their order and which
      // menu an item belongs to. A disabled item with text T and name n gives "  T n grayed". An
      // action's text keeps its ampersand, so the mnemonics are compared as well.
      seen << "  " + item->text() + " " + item->objectName() + (item->isEnabled() ? "" : " grayed");
    }
  }
  QStringList expected;
  for (const auto& menu : kMainMenu) {
    expected << FromView(menu.text);
    for (const auto& item : menu.items) {
      expected << "  " + FromView(item.text) + " " + FromView(item.name) +
                      (item.starts_disabled ? " grayed" : "");
    }
  }
  QCOMPARE(seen, expected);
}

void MainWindowTest::escapeDoesNothing() {
  driver_->Open({"/x.syx"});
  // The entry, its selection and this text are there so that an Escape that removed, deselected or
  // cleared something would show in the checks below.
  driver_->Pane()->appendPlainText(QStringLiteral("kept"));
  for (QWidget* target : {static_cast<QWidget*>(driver_->Window()),
                          static_cast<QWidget*>(driver_->List()),
                          static_cast<QWidget*>(driver_->Button("convertButton"))}) {
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
  }
  // Comes first because the checks after it reach through the window, which must still exist.
  QVERIFY(driver_->WindowAlive());
  QVERIFY(driver_->Window()->isVisible());
  QCOMPARE(driver_->Entries(), QStringList({"/x.syx"}));
  QCOMPARE(driver_->SelectedRows(), std::vector<int>({0}));
  QCOMPARE(driver_->PaneText(), QStringLiteral("kept"));
}

// Opening two files selects both, so 2 in selectedAfter means that the key changed nothing in the
// list. Return on Select None brings it to 0 and leaves the pane's text; Enter on Clear Output
// leaves 2 and empties the pane.
void MainWindowTest::enterPressesOnlyAFocusedButton_data() {
  QTest::addColumn<QString>("focused");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("selectedAfter");
  QTest::addColumn<bool>("paneEmptyAfter");
  QTest::newRow("Return in file list: nothing") << "fileList" << int(Qt::Key_Return) << 2
                                                << false;
  QTest::newRow("keypad Enter in file list: nothing") << "fileList" << int(Qt::Key_Enter) << 2
                                                      << false;
  QTest::newRow("Return in output pane: nothing") << "outputPane" << int(Qt::Key_Return) << 2
                                                  << false;
  QTest::newRow("Return on Select None presses it") << "selectNoneButton"
                                                    << int(Qt::Key_Return) << 0 << false;
  QTest::newRow("keypad Enter on Clear Output presses it") << "clearOutputButton"
                                                           << int(Qt::Key_Enter) << 2 << true;
}

void MainWindowTest::enterPressesOnlyAFocusedButton() {
  QFETCH(QString, focused);
  QFETCH(int, key);
  QFETCH(int, selectedAfter);
  QFETCH(bool, paneEmptyAfter);
  driver_->Open({"/one.syx", "/two.syx"});
  driver_->Pane()->appendPlainText(QStringLiteral("text"));
  auto* target = driver_->Window()->findChild<QWidget*>(focused);
  target->setFocus();
  QTest::keyClick(target, static_cast<Qt::Key>(key));
  QCOMPARE(static_cast<int>(driver_->SelectedRows().size()), selectedAfter);
  QCOMPARE(driver_->PaneText().isEmpty(), paneEmptyAfter);
  QCOMPARE(driver_->Entries().size(), 2);
  // No key ran a conversion.
  QVERIFY(!driver_->LogBytes().contains("Conversion - Start"));
}

void MainWindowTest::aboutBoxIsLaidOutFromTheTableAndClosesAnyWay_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("OK") << "ok";
  QTest::newRow("Enter") << "enter";
  QTest::newRow("Esc") << "escape";
  QTest::newRow("close box") << "close";
}

void MainWindowTest::aboutBoxIsLaidOutFromTheTableAndClosesAnyWay() {
  QFETCH(QString, way);
  QString caption, version, second_line;
  QSize size;
  bool has_icon = false, modal = false, seen = false;
  // Queued before the action is triggered, because trigger() returns only once the box has closed;
  // the lambda runs in the box's own event loop. It copies what it sees into locals for checking
  // afterwards: a QVERIFY failing in here would leave the lambda before the box is closed, and
  // trigger() would go on waiting.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    modal = box->isModal() && box->parentWidget() == driver_->Window();
    caption = box->windowTitle();
    size = box->size();
    // The box is passed twice because its controls are its direct children; it has no central
    // widget as the main window has.
    ExpectLaidOutFromTable(box, box, kAboutBox);
    version = box->findChild<QLabel*>(QStringLiteral("aboutVersionText"))->text();
    second_line = box->findChild<QLabel*>(QStringLiteral("aboutSecondLine"))->text();
    has_icon = !box->findChild<QLabel*>(QStringLiteral("aboutIcon"))->pixmap().isNull();
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("aboutOkButton"));
    if (way == "ok") QTest::mouseClick(ok, Qt::LeftButton);
    // Sent to the box, not to the button, so that the dialog itself has to pass Return on to its
    // default button.
    if (way == "enter") QTest::keyClick(box, Qt::Key_Return);
    if (way == "escape") QTest::keyClick(box, Qt::Key_Escape);
    if (way == "close") box->close();
  });
  driver_->Action("aboutAction")->trigger();
  QVERIFY(seen);
  // Failures inside ExpectLaidOutFromTable ended only that helper; this is where they stop the
  // test.
  QVERIFY(!QTest::currentTestFailed());
  QVERIFY(modal);
  QCOMPARE(caption, FromView(kAboutBox.caption));
  // The size is worked out from the main window's font, so it matches only if the About box uses a
  // font of the same measures.
  const DialogUnits units(driver_->Window()->font());
  QCOMPARE(size, units.ToPixels(kAboutBox.place.width, kAboutBox.place.height));
  // The project's version, as CMake's project() gives it.
  QCOMPARE(version, QStringLiteral("Opalwing V" OPALWING_PROJECT_VERSION_MAJOR_MINOR));
  QVERIFY2(second_line.startsWith(QStringLiteral("Version " OPALWING_PROJECT_VERSION " (")),
           qPrintable(second_line));
  QVERIFY(has_icon);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(driver_->Window()->isVisible());
}

void MainWindowTest::closingEndsProgramAndClosesLog_data() {
  QTest::addColumn<bool>("throughExit");
  QTest::newRow("close box") << false;
  QTest::newRow("Exit") << true;
}

// Entries in the list do not hold the window: it goes without a question, the
// program's loop ends with 0 and the log ends with its closing entry.
void MainWindowTest::closingEndsProgramAndClosesLog() {
  QFETCH(bool, throughExit);
  driver_->Open({"/pending.syx"});
  // Queued so that it runs inside exec(). A request to quit made before the loop is running has no
  // effect, and exec() would then not return.
  QTimer::singleShot(0, [&] {
    if (throughExit) {
      driver_->Action("exitAction")->trigger();
    } else {
      driver_->Window()->close();
    }
  });
  const int exit_code = QApplication::exec();
  QCOMPARE(exit_code, 0);
  QVERIFY(!driver_->WindowAlive());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(!opalwing::IsLogOpen());
  const QByteArray log = driver_->LogBytes();
  // Greater than 0 rules out both a missing entry (-1) and a log that holds nothing before its
  // closing entry (0).
  const qsizetype closing = log.lastIndexOf("\r\n=========== Log Closed ");
  QVERIFY(closing > 0);
  // The zero byte that ends a log entry is added as a QByteArray of length 1, because a zero
  // inside the literal would end the string there.
  QVERIFY(log.endsWith(" ===========\r\n" + QByteArray(1, '\0')));
}

// The window's own icon, and every size of the Windows icon made from it.
void MainWindowTest::iconCornersAreTransparent_data() {
  QTest::addColumn<int>("windowsIconImage");  // -1: the window's icon
  QTest::addColumn<int>("size");
  QTest::newRow("window icon") << -1 << 256;
  const int sizes[] = {256, 48, 32, 24, 16};
  // The loop index is also the image's index in the icon file, so sizes has to follow the file's
  // order: index 0 is the 256 px image, index 2 the 32 px one, index 4 the 16 px one.
  for (int image = 0; image < 5; ++image) {
    QTest::addRow("Windows icon %d px", sizes[image]) << image << sizes[image];
  }
}

void MainWindowTest::iconCornersAreTransparent() {
  QFETCH(int, windowsIconImage);
  QFETCH(int, size);
  QImage icon;
  if (windowsIconImage < 0) {
    icon = driver_->Window()->windowIcon().pixmap(size).toImage();
  } else {
    QImageReader reader(QStringLiteral(OPALWING_WINDOWS_ICON));
    QCOMPARE(reader.imageCount(), 5);
    QVERIFY(reader.jumpToImage(windowsIconImage));
    icon = reader.read();
  }
  // QIcon may return a smaller pixmap than it was asked for. The size must match before the
  // corners are read, because they are worked out from size and not from the image.
  QCOMPARE(icon.size(), QSize(size, size));
  const int last = size - 1;
  for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
    QCOMPARE(qAlpha(icon.pixel(corner)), 0);
  }
  // An opaque centre keeps a wholly transparent image from passing. At 16 px, last is 15, the
  // corners lie at 0 and 15, and the pixel read here is (7, 7).
  QCOMPARE(qAlpha(icon.pixel(last / 2, last / 2)), 255);
}

// The .moc file is included below because a class with Q_OBJECT is defined in this .cpp, and its
// generated code needs that definition.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
