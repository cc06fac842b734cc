// The main window: file list, list buttons, output pane and menu, laid out from
// shell/common's tables; its commands are shell/common's list commands.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/platform.h"
#include "reporting/session.h"
#include "shell/common/held_pane.h"
#include "shell/common/file_list_view.h"
#include "shell/qt/file_picker.h"

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace opalwing::shell::qt {

class FileList;

class MainWindow : public QMainWindow, private MainWindowView {
  Q_OBJECT

 public:
  // Starts the session with the window's pane and its log in log_folder (the working
  // folder when empty), or with no log; the window deletes itself when closed, which
  // ends the session.
  explicit MainWindow(FilePicker picker = PickSysexFiles,
                      const platform::HeldFolder& log_folder = {},
                      SessionLog log = SessionLog::kMade);

  // Files named on the command line, added as Open adds chosen ones.
  void AddFiles(std::span<const std::filesystem::path> paths);

 protected:
  // Files dropped anywhere on the window join the list as named ones do
  // (main_window_drop.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenu();
  void ConnectCommands();
  // A command's result (Convert gives its runs') is of no use to the window.
  template <typename Result>
  void ConnectButton(int control_id, Result (*command)(FileListView&, MainWindowView&));
  template <typename Result>
  void ConnectMenuItem(int command_id, Result (*command)(FileListView&, MainWindowView&));
  void CenterOnScreen();

  // What the list commands ask of the window (main_window_view.cpp).
  std::vector<std::filesystem::path> ChooseFiles() override;
  bool AskYesNo(const YesNoQuestion& question) override;
  void ClearOutputPane() override;
  void EnableControl(int control_id, bool enabled) override;
  void EnableMenuItem(int command, bool enabled) override;
  bool ControlHasFocus(int control_id) const override;
  void FocusNextControl() override;
  void BeginBusyCommand() override;
  void EndBusyCommand() override;

  FilePicker picker_;
  std::map<int, QWidget*> controls_;   // by control id
  std::map<int, QAction*> menu_items_;  // by command
  FileList* file_list_ = nullptr;
  // The pane over the view; it and the session end before the widgets go, so that the
  // pane is detached while its view still exists.
  std::optional<HeldPane> output_pane_;
  std::optional<Session> session_;
};

}  // namespace opalwing::shell::qt
