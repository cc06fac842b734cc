#include "shell/qt/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "shell/common/file_list_commands.h"
#include "shell/common/window_layout.h"
#include "shell/qt/about_box.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/file_list.h"
#include "shell/qt/output_pane_view.h"
#include "shell/qt/window_builder.h"

namespace opalwing::shell::qt {
namespace {

// A fixed frame with a caption and a close box only.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

MainWindow::MainWindow(FilePicker picker, const platform::HeldFolder& log_folder, SessionLog log)
    : QMainWindow(nullptr, kFrameFlags), picker_(std::move(picker)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(FromView(kMainWindow.caption));
  setWindowIcon(QIcon(QStringLiteral(":/opalwing/opalwing.png")));
  const DialogUnits units(font());
  // The outer size comes from the template alone; the menu bar is taken from it.
  setFixedSize(units.ToPixels(kMainWindow.place.width, kMainWindow.place.height));
  auto* client_area = new QWidget(this);
  client_area->setObjectName(QStringLiteral("clientArea"));
  setCentralWidget(client_area);
  controls_ = AddDialogControls(client_area, units, kMainWindow);
  file_list_ = static_cast<FileList*>(controls_.at(kFileListId));
  output_pane_.emplace(*static_cast<OutputPaneView*>(controls_.at(kOutputPaneId)));
  CreateMenu();
  ConnectCommands();
  // No control takes a drop (the pane is read-only), so Qt hands every drop on the
  // window to the window itself.
  setAcceptDrops(true);
  session_.emplace(&*output_pane_, log_folder, log);
  CenterOnScreen();
}

void MainWindow::CreateMenu() {
  for (const MenuDescription& description : kMainMenu) {
    QMenu* menu = menuBar()->addMenu(FromView(description.text));
    for (const MenuItemDescription& item : description.items) {
      QAction* action = menu->addAction(FromView(item.text));
      action->setObjectName(FromView(item.name));
      action->setEnabled(!item.starts_disabled);
      menu_items_[item.command] = action;
    }
  }
}

template <typename Result>
void MainWindow::ConnectButton(int control_id,
                               Result (*command)(FileListView&, MainWindowView&)) {
  connect(static_cast<QPushButton*>(controls_.at(control_id)), &QPushButton::clicked, this,
          [this, command] { command(*file_list_, *this); });
}

template <typename Result>
void MainWindow::ConnectMenuItem(int command_id,
                                 Result (*command)(FileListView&, MainWindowView&)) {
  connect(menu_items_.at(command_id), &QAction::triggered, this,
          [this, command] { command(*file_list_, *this); });
}

// One handler per command. The list's own selection signal stands for a change the
// user made; the list commands change the selection silently and refresh at their
// end instead.
void MainWindow::ConnectCommands() {
  ConnectMenuItem(kOpenCommand, OpenFiles);
  connect(menu_items_.at(kExitCommand), &QAction::triggered, this, &QWidget::close);
  ConnectMenuItem(kConvertMenuCommand, ConvertSelectedFiles);
  connect(menu_items_.at(kAboutCommand), &QAction::triggered, this,
          [this] { ShowAboutBox(centralWidget()); });
  connect(file_list_, &QListWidget::itemSelectionChanged, this,
          [this] { UpdateControls(*file_list_, *this); });
  connect(file_list_, &FileList::ListDoubleClicked, this,
          [this] { ConvertSelectedFiles(*file_list_, *this); });
  ConnectButton(kSelectAllId, SelectAllFiles);
  ConnectButton(kRemoveId, RemoveSelectedFiles);
  ConnectButton(kConvertButtonId, ConvertSelectedFiles);
  ConnectButton(kClearListId, ClearFileList);
  ConnectButton(kSelectNoneId, SelectNoFiles);
  // Empties the pane only: the list, its buttons and the log stay as they are.
  connect(static_cast<QPushButton*>(controls_.at(kClearOutputId)), &QPushButton::clicked, this,
          [this] { ClearOutputPane(); });
}

void MainWindow::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect placed = geometry();
  placed.moveCenter(screen->availableGeometry().center());
  move(placed.topLeft());
}

}  // namespace opalwing::shell::qt
