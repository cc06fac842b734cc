// The file list and its commands: Open, the selection buttons, Remove, Clear List
// and the batch conversion, with the buttons and the Convert menu item kept in step.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "shell/common/shell_texts.h"
#include "shell/qt/file_picker.h"
#include "tests/shell/qt/window_driver.h"
#include "tests/shell/qt/window_test.h"

using opalwing::shell::qt::testing::SingleVoiceDump;
using opalwing::shell::qt::testing::WindowDriver;
using opalwing::shell::qt::testing::WindowTest;
using opalwing::shell::qt::testing::WriteFile;

namespace {

QStringList NumberedPaths(int count) {
  QStringList paths;
  for (int number = 0; number < count; ++number) {
    paths << QStringLiteral("/absent/f%1.syx").arg(number, 5, 10, QLatin1Char('0'));
  }
  return paths;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> rows;
  for (int row = first; row <= last; ++row) rows.push_back(row);
  return rows;
}

}  // namespace

class FileListCommandsTest : public WindowTest {
  Q_OBJECT

 private slots:
  void controlsFollowTheList_data();
  void controlsFollowTheList();
  void openInsertsSortedAndSelectsOnlyTheNewEntries();
  void cancelledOpenLeavesTheListAndEmptiesThePane();
  void convertTakesEachSelectedEntryPastAMissingFile_data();
  void convertTakesEachSelectedEntryPastAMissingFile();
  void doubleClickConvertsTheClickedEntryAlone_data();
  void doubleClickConvertsTheClickedEntryAlone();
  void removeAsksAndDeletesOnlyOnYes_data();
  void removeAsksAndDeletesOnlyOnYes();
  void clearListAsksAndEmptiesOnlyOnYes_data();
  void clearListAsksAndEmptiesOnlyOnYes();
  void convertAndRemoveTakeAtMost1024Entries_data();
  void convertAndRemoveTakeAtMost1024Entries();
  void selectAllAndNoneReachPosition65535Only();
  void realDumpsAreConvertedBesideThemselves();
  void focusMovesOnFromAButtonThatDisablesItself_data();
  void focusMovesOnFromAButtonThatDisablesItself();
  void rightClickLeavesTheSelection();
  void convertShowsTheBusyCursorUntilTheEnd();
  void longPathAddedLastCanBeScrolledIntoView();
  void allFilesListsNamesWithoutADot();

 private:
  void ExpectControls(bool select_all, bool select_none, bool remove, bool clear_list,
                      bool convert) const;
};

void FileListCommandsTest::ExpectControls(bool select_all, bool select_none, bool remove,
                                          bool clear_list, bool convert) const {
  QCOMPARE(driver_->Button("selectAllButton")->isEnabled(), select_all);
  QCOMPARE(driver_->Button("selectNoneButton")->isEnabled(), select_none);
  QCOMPARE(driver_->Button("removeButton")->isEnabled(), remove);
  QCOMPARE(driver_->Button("clearListButton")->isEnabled(), clear_list);
  QCOMPARE(driver_->Button("convertButton")->isEnabled(), convert);
  QCOMPARE(driver_->Action("convertAction")->isEnabled(), convert);
  QVERIFY(driver_->Button("clearOutputButton")->isEnabled());
}

void FileListCommandsTest::controlsFollowTheList_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<QString>("then");
  QTest::addColumn<bool>("selectAll");
  QTest::addColumn<bool>("selectNone");
  QTest::addColumn<bool>("removeAndConvert");
  QTest::addColumn<bool>("clearList");
  QTest::newRow("no entries") << 0 << "" << false << false << false << false;
  QTest::newRow("entries, none selected") << 3 << "Select None" << true << false << false
                                          << true;
  QTest::newRow("entries, one clicked") << 3 << "click" << true << true << true << true;
  QTest::newRow("entries, all selected") << 3 << "Select All" << false << true << true << true;
}

void FileListCommandsTest::controlsFollowTheList() {
  QFETCH(int, entries);
  QFETCH(QString, then);
  QFETCH(bool, selectAll);
  QFETCH(bool, selectNone);
  QFETCH(bool, removeAndConvert);
  QFETCH(bool, clearList);
  driver_->Open(NumberedPaths(entries));
  if (then == "Select None") driver_->Click("selectNoneButton");
  if (then == "click") driver_->ClickRows({1});
  if (then == "Select All") {
    driver_->ClickRows({0});
    driver_->Click("selectAllButton");
  }
  ExpectControls(selectAll, selectNone, removeAndConvert, clearList, removeAndConvert);
}

// Without regard to case and by the locale's letters, not by character codes.
void FileListCommandsTest::openInsertsSortedAndSelectsOnlyTheNewEntries() {
  // The list takes its collation from the locale in force when it is made.
  driver_.reset();
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  driver_ = std::make_unique<WindowDriver>();
  QLocale::setDefault(before);
  driver_->Open({"/m/delta.syx", "/m/Beta.syx", "/m/zulu.syx"});
  driver_->ClickRows({1});  // delta alone
  opalwing::OutputMessage("before\r\n");
  driver_->Open({"/m/alpha.syx", "/m/\u00C9mile.syx", "/m/Charlie.syx", "/m/Beta.syx",
                 "/m/echo.syx"});
  QCOMPARE(driver_->Entries(),
           QStringList({"/m/alpha.syx", "/m/Beta.syx", "/m/Beta.syx", "/m/Charlie.syx",
                        "/m/delta.syx", "/m/echo.syx", "/m/\u00C9mile.syx", "/m/zulu.syx"}));
  const std::vector<int> selected = driver_->SelectedRows();
  QCOMPARE(selected.size(), std::size_t{6});
  for (const int row : {0, 3, 4, 5, 6}) {
    QVERIFY2(driver_->List()->item(row)->isSelected(), qPrintable(QString::number(row)));
  }
  QVERIFY(driver_->List()->item(1)->isSelected() != driver_->List()->item(2)->isSelected());
  QVERIFY(!driver_->List()->item(7)->isSelected());
  QVERIFY(driver_->PaneText().isEmpty());
  ExpectControls(true, true, true, true, true);
}

void FileListCommandsTest::cancelledOpenLeavesTheListAndEmptiesThePane() {
  driver_->Open({"/k/one.syx", "/k/two.syx"});
  driver_->ClickRows({0});
  opalwing::OutputMessage("before\r\n");
  driver_->Open({});
  QCOMPARE(driver_->Entries(), QStringList({"/k/one.syx", "/k/two.syx"}));
  QCOMPARE(driver_->SelectedRows(), std::vector<int>({0}));
  QVERIFY(driver_->PaneText().isEmpty());
  ExpectControls(true, true, true, true, true);
}

void FileListCommandsTest::convertTakesEachSelectedEntryPastAMissingFile_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("Convert button") << "button";
  QTest::newRow("Conversion > Convert") << "menu";
}

// The list holds missing.syx, other.syx and voice.syx; the first and the last are
// selected. Both are taken in list order, and both end deselected.
void FileListCommandsTest::convertTakesEachSelectedEntryPastAMissingFile() {
  QFETCH(QString, command);
  const QString voice = driver_->PathInFolder("voice.syx");
  const QString other = driver_->PathInFolder("other.syx");
  const QString missing = driver_->PathInFolder("missing.syx");
  WriteFile(voice, SingleVoiceDump());
  WriteFile(other, SingleVoiceDump());
  driver_->Open({voice, other, missing});
  driver_->ClickRows({0, 2});
  if (command == "button") {
    driver_->Click("convertButton");
  } else {
    driver_->Action("convertAction")->trigger();
  }
  QCOMPARE(QFileInfo(driver_->PathInFolder("DX9_voice.syx")).size(), 163);
  QVERIFY(QFileInfo::exists(driver_->PathInFolder("DX9_voice.txt")));
  QVERIFY(!QFileInfo::exists(driver_->PathInFolder("DX9_other.syx")));
  const QByteArray log = driver_->LogBytes();
  const qsizetype missing_error =
      log.indexOf("***ERROR - Unable to open file '" + missing.toUtf8() + "'");
  const qsizetype voice_opened = log.indexOf("Opening File '" + voice.toUtf8() + "'");
  QVERIFY(missing_error > 0);
  QVERIFY(voice_opened > missing_error);
  QVERIFY(driver_->PaneText().contains("Unable to open file '" + missing + "'"));
  QVERIFY(driver_->PaneText().contains("DX9_voice.syx"));
  QVERIFY(driver_->SelectedRows().empty());
  ExpectControls(true, false, false, true, false);
}

void FileListCommandsTest::doubleClickConvertsTheClickedEntryAlone_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("voiceConverted");
  QTest::newRow("on the missing file") << 0 << false;
  QTest::newRow("on the voice") << 1 << true;
}

void FileListCommandsTest::doubleClickConvertsTheClickedEntryAlone() {
  QFETCH(int, row);
  QFETCH(bool, voiceConverted);
  const QString voice = driver_->PathInFolder("voice.syx");
  const QString missing = driver_->PathInFolder("missing.syx");
  WriteFile(voice, SingleVoiceDump());
  driver_->Open({voice, missing});
  QCOMPARE(driver_->SelectedRows(), std::vector<int>({0, 1}));
  auto* list = driver_->List();
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QCOMPARE(QFileInfo::exists(driver_->PathInFolder("DX9_voice.syx")), voiceConverted);
  const QByteArray log = driver_->LogBytes();
  QCOMPARE(log.contains("Unable to open file '" + missing.toUtf8() + "'"), !voiceConverted);
  QCOMPARE(log.count("Conversion - Start"), 1);
  QVERIFY(driver_->SelectedRows().empty());
  ExpectControls(true, false, false, true, false);
}

void FileListCommandsTest::removeAsksAndDeletesOnlyOnYes_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<std::vector<int>>("selectedLeft");
  QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringList({"/r/a.syx", "/r/c.syx"})
                       << std::vector<int>();
  QTest::newRow("No") << int(QMessageBox::No)
                      << QStringList({"/r/a.syx", "/r/b.syx", "/r/c.syx", "/r/d.syx"})
                      << std::vector<int>({1, 3});
}

void FileListCommandsTest::removeAsksAndDeletesOnlyOnYes() {
  QFETCH(int, answer);
  QFETCH(QStringList, left);
  QFETCH(std::vector<int>, selectedLeft);
  driver_->Open({"/r/d.syx", "/r/c.syx", "/r/b.syx", "/r/a.syx"});
  driver_->ClickRows({1, 3});
  driver_->AnswerNextQuestionWith(static_cast<QMessageBox::StandardButton>(answer));
  driver_->Click("removeButton");
  const auto& asked = driver_->LastQuestion();
  QVERIFY(asked.asked);
  QCOMPARE(asked.caption, QString::fromUtf8(opalwing::shell::kRemoveQuestion.caption));
  QCOMPARE(asked.text, QString::fromUtf8(opalwing::shell::kRemoveQuestion.text));
  QCOMPARE(asked.icon, QMessageBox::Question);
  QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(driver_->Entries(), left);
  QCOMPARE(driver_->SelectedRows(), selectedLeft);
  const bool any = !selectedLeft.empty();
  ExpectControls(true, any, any, true, any);
}

void FileListCommandsTest::clearListAsksAndEmptiesOnlyOnYes_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("Yes") << int(QMessageBox::Yes);
  QTest::newRow("No") << int(QMessageBox::No);
}

void FileListCommandsTest::clearListAsksAndEmptiesOnlyOnYes() {
  QFETCH(int, answer);
  driver_->Open({"/c/x.syx", "/c/y.syx"});
  driver_->ClickRows({1});
  opalwing::OutputMessage("kept\r\n");
  driver_->AnswerNextQuestionWith(static_cast<QMessageBox::StandardButton>(answer));
  driver_->Click("clearListButton");
  const auto& asked = driver_->LastQuestion();
  QVERIFY(asked.asked);
  QCOMPARE(asked.caption, QString::fromUtf8(opalwing::shell::kClearListQuestion.caption));
  QCOMPARE(asked.text, QString::fromUtf8(opalwing::shell::kClearListQuestion.text));
  QCOMPARE(asked.icon, QMessageBox::Question);
  QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(driver_->PaneText(), QStringLiteral("kept\n"));
  if (answer == QMessageBox::Yes) {
    QCOMPARE(driver_->List()->count(), 0);
    ExpectControls(false, false, false, false, false);
  } else {
    QCOMPARE(driver_->Entries(), QStringList({"/c/x.syx", "/c/y.syx"}));
    QCOMPARE(driver_->SelectedRows(), std::vector<int>({1}));
    ExpectControls(true, true, true, true, true);
  }
}

void FileListCommandsTest::convertAndRemoveTakeAtMost1024Entries_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("Convert") << "convert";
  QTest::newRow("Remove") << "remove";
}

// With 1030 selected, one command takes the 1024 lowest positions; the rest stay
// selected for the next.
void FileListCommandsTest::convertAndRemoveTakeAtMost1024Entries() {
  QFETCH(QString, command);
  const QStringList paths = NumberedPaths(1030);
  driver_->Open(paths);
  if (command == "convert") {
    driver_->Click("convertButton");
    QCOMPARE(driver_->Entries(), paths);
    QCOMPARE(driver_->SelectedRows(), Range(1024, 1029));
    QCOMPARE(driver_->LogBytes().count("***ERROR - Unable to open file"), 1024);
    driver_->Click("convertButton");
    QVERIFY(driver_->SelectedRows().empty());
    QCOMPARE(driver_->LogBytes().count("***ERROR - Unable to open file"), 1030);
  } else {
    driver_->AnswerNextQuestionWith(QMessageBox::Yes);
    driver_->Click("removeButton");
    QCOMPARE(driver_->Entries(), paths.mid(1024));
    QCOMPARE(driver_->SelectedRows(), Range(0, 5));
  }
}

void FileListCommandsTest::selectAllAndNoneReachPosition65535Only() {
  QStringList paths;
  for (int number = 0; number < 65538; ++number) {
    paths << QStringLiteral("/s/%1").arg(number, 6, 10, QLatin1Char('0'));
  }
  driver_->Open(paths);
  driver_->Click("selectNoneButton");
  QCOMPARE(driver_->SelectedRows(), std::vector<int>({65536, 65537}));
  driver_->ClickRows({65537});
  driver_->Click("selectAllButton");
  std::vector<int> expected = Range(0, 65535);
  expected.push_back(65537);
  QCOMPARE(driver_->SelectedRows(), expected);
  ExpectControls(true, true, true, true, true);
}

// Real dumps, a 32-voice bank and a TX81Z combined dump, converted through the
// window into the files beside them.
void FileListCommandsTest::realDumpsAreConvertedBesideThemselves() {
  const QDir corpus(QStringLiteral(OPALWING_CORPUS_DIR));
  const QString bank = "Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_DX21_Presets_1.syx";
  const QString combined = "Ahlzen__SysexSharp/SysexLibTests/data/Yamaha_TX81Z_FilterBass.syx";
  if (!QFileInfo::exists(corpus.filePath(bank)) || !QFileInfo::exists(corpus.filePath(combined))) {
    QSKIP("the real-world dumps are not beside the project");
  }
  QFile::copy(corpus.filePath(bank), driver_->PathInFolder("Presets.syx"));
  QFile::copy(corpus.filePath(combined), driver_->PathInFolder("Bass.syx"));
  driver_->Open({driver_->PathInFolder("Presets.syx"), driver_->PathInFolder("Bass.syx")});
  driver_->Click("convertButton");
  QCOMPARE(QFileInfo(driver_->PathInFolder("DX9_Presets_1.syx")).size(), 4104);
  QCOMPARE(QFileInfo(driver_->PathInFolder("DX9_Presets_2.syx")).size(), 4104);
  QCOMPARE(QFileInfo(driver_->PathInFolder("DX9_Bass.syx")).size(), 163);
  for (const char* patch : {"DX9_Presets_1.txt", "DX9_Presets_2.txt", "DX9_Bass.txt"}) {
    QVERIFY2(QFileInfo(driver_->PathInFolder(patch)).size() > 0, patch);
  }
  const QByteArray log = driver_->LogBytes();
  QVERIFY(log.contains("Bulk voice data dump\r\n"));
  QVERIFY(log.contains("2GEN Single voice (DX11/TX81Z)\r\n"));
  QVERIFY(driver_->PaneText().contains(QStringLiteral("Converting Voice : FilterBass")));
}

void FileListCommandsTest::focusMovesOnFromAButtonThatDisablesItself_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<std::vector<int>>("selected");
  QTest::newRow("Convert") << "convertButton" << std::vector<int>{0, 1};
  QTest::newRow("Select All") << "selectAllButton" << std::vector<int>{0};
  QTest::newRow("Select None") << "selectNoneButton" << std::vector<int>{1};
  QTest::newRow("Remove") << "removeButton" << std::vector<int>{0, 1};
  QTest::newRow("Clear List") << "clearListButton" << std::vector<int>{0};
}

// The button is pressed from the keyboard, as a user tabbing to it would.
void FileListCommandsTest::focusMovesOnFromAButtonThatDisablesItself() {
  QFETCH(QString, button);
  QFETCH(std::vector<int>, selected);
  driver_->Open({"/absent/a.syx", "/absent/b.syx"});
  driver_->ClickRows(selected);
  QPushButton* pressed = driver_->Button(qPrintable(button));
  pressed->setFocus();
  driver_->AnswerNextQuestionWith(QMessageBox::Yes);
  QTest::keyClick(pressed, Qt::Key_Space);
  QVERIFY(!pressed->isEnabled());
  QWidget* focused = driver_->Window()->focusWidget();
  QVERIFY(focused != nullptr);
  QVERIFY(focused != pressed);
  QVERIFY(focused->isEnabled());
}

// A pane that notes whether the busy cursor stands at each message.
class CursorAtEachMessage final : public opalwing::OutputPane {
 public:
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view) override {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busy.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
  }
  std::vector<bool> busy;
};

void FileListCommandsTest::convertShowsTheBusyCursorUntilTheEnd() {
  driver_->Open({driver_->PathInFolder("a.syx"), driver_->PathInFolder("b.syx")});
  CursorAtEachMessage pane;
  opalwing::OutputPane* const window_pane = opalwing::InstalledOutputPane();
  opalwing::InstallOutputPane(&pane);
  driver_->Click("convertButton");
  opalwing::InstallOutputPane(window_pane);
  QVERIFY(pane.busy.size() >= 2);
  QVERIFY(std::all_of(pane.busy.begin(), pane.busy.end(), [](bool busy) { return busy; }));
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// A right-click on an entry outside the selection, and one on an entry inside it.
void FileListCommandsTest::rightClickLeavesTheSelection() {
  driver_->Open({"/r/a.syx", "/r/b.syx", "/r/c.syx", "/r/d.syx"});
  driver_->ClickRows({0, 2, 3});
  auto* list = driver_->List();
  for (const int row : {1, 2}) {
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(driver_->SelectedRows(), std::vector<int>({0, 2, 3}));
  }
}

// The list measures every entry, not one sample: the long path comes in after the
// list has been laid out with short ones, and sorts among them.
void FileListCommandsTest::longPathAddedLastCanBeScrolledIntoView() {
  driver_->Open({"/s/a.syx", "/s/z.syx"});
  QApplication::processEvents();
  const QString long_path = "/s/m/" + QString(300, QLatin1Char('w')) + "/Brass.syx";
  driver_->Open({long_path});
  QApplication::processEvents();
  auto* list = driver_->List();
  QCOMPARE(list->item(1)->text(), long_path);
  const int text_width = list->fontMetrics().horizontalAdvance(long_path);
  QVERIFY(list->visualItemRect(list->item(1)).width() >= text_width);
  QScrollBar* bar = list->horizontalScrollBar();
  QVERIFY(bar->maximum() > 0);
  QVERIFY(bar->maximum() + list->viewport()->width() >= text_width);
}

// On Linux "*.*" would hide names without a dot, such as a bank saved as NOEXTBANK.
void FileListCommandsTest::allFilesListsNamesWithoutADot() {
  QCOMPARE(opalwing::shell::qt::SysexFileFilters(),
           QStringList({"Sysex Files (*.syx)", "All Files (*)"}));
  WriteFile(driver_->PathInFolder("NOEXTBANK"), SingleVoiceDump());
  const QStringList listed =
      QDir(driver_->Folder()).entryList(QStringList{QString::fromUtf8(
                                            opalwing::shell::kAllFilesPatternPosix)},
                                        QDir::Files);
  QVERIFY(listed.contains("NOEXTBANK"));
}

QTEST_MAIN(FileListCommandsTest)
#include "file_list_commands_test.moc"
