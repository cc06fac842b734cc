#include "shell/qt/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "shell/common/control_state.h"
#include "shell/common/shell_texts.h"
#include "shell/qt/about_box.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/file_list.h"
#include "shell/qt/output_pane_view.h"
#include "shell/qt/yes_no_question.h"

namespace opalwing::shell::qt {
namespace {

// A fixed frame with a caption and a close box only.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint;

QAction* AddMenuItem(QMenu* menu, const char* name, const char* text) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

}  // namespace

MainWindow::MainWindow(FilePicker picker) : QMainWindow(nullptr, kFrameFlags),
                                            picker_(std::move(picker)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setWindowIcon(QIcon(QStringLiteral(":/opalwing/opalwing.png")));
  const DialogUnits units(font());
  // The outer size comes from the template alone; the menu bar is taken from it.
  setFixedSize(units.ToPixels(kMainWidthUnits, kMainHeightUnits));
  auto* client_area = new QWidget(this);
  client_area->setObjectName(QStringLiteral("clientArea"));
  setCentralWidget(client_area);
  controls_ = CreateMainControls(client_area, units);
  CreateMenu();
  ConnectCommands();
  OpenLog();
  InstallOutputPane(controls_.output_pane);
  CenterOnScreen();
}

MainWindow::~MainWindow() {
  InstallOutputPane(nullptr);
  CloseLog();
}

void MainWindow::CreateMenu() {
  QMenu* file_menu = menuBar()->addMenu(QStringLiteral("&File"));
  connect(AddMenuItem(file_menu, "openAction", "Open"), &QAction::triggered, this,
          &MainWindow::OpenFiles);
  connect(AddMenuItem(file_menu, "exitAction", "E&xit"), &QAction::triggered, this,
          &QWidget::close);
  QMenu* conversion_menu = menuBar()->addMenu(QStringLiteral("Conversion"));
  convert_action_ = AddMenuItem(conversion_menu, "convertAction", kConvertText);
  convert_action_->setEnabled(false);
  connect(convert_action_, &QAction::triggered, this, &MainWindow::ConvertSelectedFiles);
  QMenu* help_menu = menuBar()->addMenu(QStringLiteral("&Help"));
  connect(AddMenuItem(help_menu, "aboutAction", "&About ..."), &QAction::triggered, this,
          &MainWindow::OnAbout);
}

// One handler per command. The list's own selection signal stands for a change the
// user made; the routines that change the selection silence it and refresh at
// their end instead.
void MainWindow::ConnectCommands() {
  FileList* list = controls_.file_list;
  connect(list, &QListWidget::itemSelectionChanged, this, &MainWindow::UpdateControls);
  connect(list, &FileList::ListDoubleClicked, this, &MainWindow::ConvertSelectedFiles);
  connect(controls_.select_all, &QPushButton::clicked, this, &MainWindow::OnSelectAll);
  connect(controls_.remove, &QPushButton::clicked, this, &MainWindow::RemoveSelectedFiles);
  connect(controls_.convert, &QPushButton::clicked, this, &MainWindow::ConvertSelectedFiles);
  connect(controls_.clear_list, &QPushButton::clicked, this, &MainWindow::OnClearList);
  connect(controls_.select_none, &QPushButton::clicked, this, &MainWindow::OnSelectNone);
  connect(controls_.clear_output, &QPushButton::clicked, this, &MainWindow::OnClearOutput);
}

void MainWindow::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect placed = geometry();
  placed.moveCenter(screen->availableGeometry().center());
  move(placed.topLeft());
}

void MainWindow::OnAbout() { ShowAboutBox(centralWidget()); }

void MainWindow::OnSelectAll() {
  {
    const QSignalBlocker quiet(controls_.file_list);
    controls_.file_list->SetRangeSelected(0, kSelectRangeLast, true);
  }
  UpdateControls();
}

void MainWindow::OnSelectNone() {
  {
    const QSignalBlocker quiet(controls_.file_list);
    controls_.file_list->SetRangeSelected(0, kSelectRangeLast, false);
  }
  UpdateControls();
}

void MainWindow::OnClearList() {
  if (!AskYesNo(this, kClearListCaption, kClearListQuestion)) return;
  {
    const QSignalBlocker quiet(controls_.file_list);
    controls_.file_list->clear();
  }
  UpdateControls();
}

// Empties the pane only: the list, its buttons and the log stay as they are.
void MainWindow::OnClearOutput() { controls_.output_pane->Clear(); }

}  // namespace opalwing::shell::qt
