// The controls of the main window, made in the order of the Windows template:
// that order is also the Tab order.
#pragma once

class QPushButton;
class QWidget;

namespace opalwing::shell::qt {

class DialogUnits;
class FileList;
class OutputPaneView;

struct MainControls {
  QPushButton* select_all = nullptr;
  QPushButton* convert = nullptr;
  FileList* file_list = nullptr;
  OutputPaneView* output_pane = nullptr;
  QPushButton* remove = nullptr;
  QPushButton* clear_list = nullptr;
  QPushButton* select_none = nullptr;
  QPushButton* clear_output = nullptr;
};

// The main window's client area, in dialog units; the menu bar takes its height
// from it.
inline constexpr int kMainWidthUnits = 511;
inline constexpr int kMainHeightUnits = 329;

MainControls CreateMainControls(QWidget* client_area, const DialogUnits& units);

}  // namespace opalwing::shell::qt
