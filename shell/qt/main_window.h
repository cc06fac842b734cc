// The main window: file list, list buttons, output pane and menu, with the command
// handlers and the routines that work on the file list.
#pragma once

#include <QMainWindow>

#include "shell/qt/file_picker.h"
#include "shell/qt/main_window_layout.h"

class QAction;

namespace opalwing::shell::qt {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Opens the log and becomes the pane of the message sink; the window deletes
  // itself when closed, which closes the log.
  explicit MainWindow(FilePicker picker = PickSysexFiles);
  ~MainWindow() override;

  void OpenFiles();
  void RemoveSelectedFiles();
  void ConvertSelectedFiles();
  void UpdateControls();

 private:
  void CreateMenu();
  void ConnectCommands();
  void CenterOnScreen();

  void OnAbout();
  void OnSelectAll();
  void OnSelectNone();
  void OnClearList();
  void OnClearOutput();

  FilePicker picker_;
  MainControls controls_;
  QAction* convert_action_ = nullptr;
};

}  // namespace opalwing::shell::qt
