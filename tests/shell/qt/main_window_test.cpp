// The main window as a person meets it: its layout, menu, keyboard, About box and
// the ways it closes.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "reporting/message_sink.h"
#include "shell/qt/dialog_units.h"
#include "tests/shell/qt/window_driver.h"

using opalwing::shell::qt::DialogUnits;
using opalwing::shell::qt::testing::WindowDriver;

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    driver_ = std::make_unique<WindowDriver>();
    QVERIFY(driver_->Exposed());
  }
  void cleanup() { driver_.reset(); }

  void startsFixedAndEmptyWithConvertGrayed();
  void controlsStandWhereTheTemplatePutsThem_data();
  void controlsStandWhereTheTemplatePutsThem();
  void tabVisitsControlsInTemplateOrder();
  void menuBarHoldsTheItemsAndMnemonics();
  void escapeDoesNothing();
  void enterPressesOnlyAFocusedButton_data();
  void enterPressesOnlyAFocusedButton();
  void aboutBoxShowsVersionAndClosesAnyWay_data();
  void aboutBoxShowsVersionAndClosesAnyWay();
  void closingEndsProgramAndClosesLog_data();
  void closingEndsProgramAndClosesLog();

 private:
  std::unique_ptr<WindowDriver> driver_;
};

void MainWindowTest::startsFixedAndEmptyWithConvertGrayed() {
  auto* window = driver_->Window();
  QCOMPARE(window->windowTitle(), QStringLiteral("Opalwing"));
  QCOMPARE(window->minimumSize(), window->maximumSize());
  QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
  const DialogUnits units(window->font());
  QCOMPARE(window->size(), units.ToPixels(511, 329));
  for (const char* name : {"selectAllButton", "selectNoneButton", "removeButton",
                           "clearListButton", "convertButton"}) {
    QVERIFY2(!driver_->Button(name)->isEnabled(), name);
  }
  QVERIFY(driver_->Button("clearOutputButton")->isEnabled());
  QVERIFY(!driver_->Action("convertAction")->isEnabled());
  QCOMPARE(driver_->List()->count(), 0);
  QVERIFY(driver_->PaneText().isEmpty());
  QVERIFY(driver_->Pane()->isReadOnly());
  QCOMPARE(driver_->Pane()->lineWrapMode(), QPlainTextEdit::NoWrap);
  QVERIFY(opalwing::IsLogOpen());
  QVERIFY(driver_->LogBytes().startsWith("------- Log Opened  "));
}

void MainWindowTest::controlsStandWhereTheTemplatePutsThem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("units");
  QTest::addColumn<QString>("text");
  QTest::newRow("Select All") << "selectAllButton" << QRect(28, 138, 48, 13) << "Select All";
  QTest::newRow("Select None") << "selectNoneButton" << QRect(79, 138, 48, 13) << "Select None";
  QTest::newRow("Remove") << "removeButton" << QRect(130, 138, 48, 13) << "Remove";
  QTest::newRow("Clear List") << "clearListButton" << QRect(181, 138, 48, 13) << "Clear List";
  QTest::newRow("Convert") << "convertButton" << QRect(436, 138, 48, 13) << "Convert";
  QTest::newRow("Clear Output") << "clearOutputButton" << QRect(28, 298, 48, 13)
                                << "Clear Output";
  QTest::newRow("file list") << "fileList" << QRect(27, 37, 457, 92) << "";
  QTest::newRow("output pane") << "outputPane" << QRect(22, 168, 467, 125) << "";
}

// Positions are in dialog units of the client area below the menu bar.
void MainWindowTest::controlsStandWhereTheTemplatePutsThem() {
  QFETCH(QString, name);
  QFETCH(QRect, units);
  QFETCH(QString, text);
  auto* control = driver_->Window()->findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  const DialogUnits scale(driver_->Window()->font());
  QCOMPARE(control->geometry(),
           scale.ToPixels(units.x(), units.y(), units.width(), units.height()));
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    QCOMPARE(button->text(), text);
    QVERIFY(!button->isDefault());
  }
}

void MainWindowTest::tabVisitsControlsInTemplateOrder() {
  // With entries, all selected, Select All is disabled and so skipped.
  driver_->Open({"/b.syx", "/a.syx"});
  driver_->Click("selectNoneButton");
  driver_->ClickRows({0});
  QVERIFY(driver_->Button("selectAllButton")->isEnabled());
  const QStringList expected = {"selectAllButton", "convertButton", "fileList",
                                "outputPane", "removeButton", "clearListButton",
                                "selectNoneButton", "clearOutputButton", "selectAllButton"};
  driver_->Button("selectAllButton")->setFocus();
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
    for (QAction* item : title->menu()->actions()) seen << "  " + item->text();
  }
  QCOMPARE(seen, QStringList({"&File", "  Open", "  E&xit", "Conversion", "  Convert",
                              "&Help", "  &About ..."}));
}

void MainWindowTest::escapeDoesNothing() {
  driver_->Open({"/x.syx"});
  driver_->Pane()->appendPlainText(QStringLiteral("kept"));
  for (QWidget* target : {static_cast<QWidget*>(driver_->Window()),
                          static_cast<QWidget*>(driver_->List()),
                          static_cast<QWidget*>(driver_->Button("convertButton"))}) {
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
  }
  QVERIFY(driver_->WindowAlive());
  QVERIFY(driver_->Window()->isVisible());
  QCOMPARE(driver_->Entries(), QStringList({"/x.syx"}));
  QCOMPARE(driver_->SelectedRows(), std::vector<int>({0}));
  QCOMPARE(driver_->PaneText(), QStringLiteral("kept"));
}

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

void MainWindowTest::aboutBoxShowsVersionAndClosesAnyWay_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("OK") << "ok";
  QTest::newRow("Enter") << "enter";
  QTest::newRow("Esc") << "escape";
  QTest::newRow("close box") << "close";
}

void MainWindowTest::aboutBoxShowsVersionAndClosesAnyWay() {
  QFETCH(QString, way);
  QString caption, version, second_line;
  bool has_icon = false, modal = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    modal = box->isModal() && box->parentWidget() == driver_->Window();
    caption = box->windowTitle();
    version = box->findChild<QLabel*>(QStringLiteral("aboutVersionText"))->text();
    second_line = box->findChild<QLabel*>(QStringLiteral("aboutSecondLine"))->text();
    has_icon = !box->findChild<QLabel*>(QStringLiteral("aboutIcon"))->pixmap().isNull();
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("aboutOkButton"));
    if (way == "ok") QTest::mouseClick(ok, Qt::LeftButton);
    if (way == "enter") QTest::keyClick(box, Qt::Key_Return);
    if (way == "escape") QTest::keyClick(box, Qt::Key_Escape);
    if (way == "close") box->close();
  });
  driver_->Action("aboutAction")->trigger();
  QVERIFY(modal);
  QCOMPARE(caption, QStringLiteral("About Opalwing"));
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
  const qsizetype closing = log.lastIndexOf("\r\n=========== Log Closed ");
  QVERIFY(closing > 0);
  QVERIFY(log.endsWith(" ===========\r\n" + QByteArray(1, '\0')));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
