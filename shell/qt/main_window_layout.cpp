#include "shell/qt/main_window_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "shell/common/shell_texts.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/file_list.h"
#include "shell/qt/output_pane_view.h"

namespace opalwing::shell::qt {
namespace {

struct Placement {
  int x, y, width, height;
};

QRect ToRect(const DialogUnits& units, Placement at) {
  return units.ToPixels(at.x, at.y, at.width, at.height);
}

// The list buttons start disabled and refresh from the list; no button is ever the
// default, yet Enter presses whichever one has the focus.
QPushButton* AddButton(QWidget* parent, const DialogUnits& units, const char* name,
                       const char* text, Placement at, bool enabled) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(ToRect(units, at));
  button->setAutoDefault(true);
  button->setDefault(false);
  button->setEnabled(enabled);
  return button;
}

// A font wider than the one the template was drawn for would cut a label off; the
// label then grows around its anchor (its left edge, or its centre) to show it whole.
QRect FitLabel(const QLabel* label, QRect area, Qt::Alignment alignment) {
  const int text_width = label->sizeHint().width();
  if (text_width <= area.width()) return area;
  const int center = area.center().x();
  area.setWidth(text_width);
  if (alignment & Qt::AlignHCenter) area.moveCenter(QPoint(center, area.center().y()));
  return area;
}

void AddLabel(QWidget* parent, const DialogUnits& units, const char* name, const char* text,
              Placement at, Qt::Alignment alignment) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setGeometry(FitLabel(label, ToRect(units, at), alignment));
}

FileList* AddFileList(QWidget* parent, const DialogUnits& units) {
  auto* list = new FileList(parent);
  list->setObjectName(QStringLiteral("fileList"));
  list->setGeometry(ToRect(units, {27, 37, 457, 92}));
  return list;
}

OutputPaneView* AddOutputPane(QWidget* parent, const DialogUnits& units) {
  auto* pane = new OutputPaneView(parent);
  pane->setObjectName(QStringLiteral("outputPane"));
  pane->setGeometry(ToRect(units, {22, 168, 467, 125}));
  // An edit control's tab stops fall every 32 horizontal dialog units; the written
  // files line up under "Writing Files :" by them.
  pane->setTabStopDistance(units.ToPixelsX(32));
  return pane;
}

}  // namespace

MainControls CreateMainControls(QWidget* client_area, const DialogUnits& units) {
  MainControls controls;
  QWidget* w = client_area;
  controls.select_all =
      AddButton(w, units, "selectAllButton", kSelectAllText, {28, 138, 48, 13}, false);
  AddLabel(w, units, "subtitleLabel", kSubtitle, {122, 17, 267, 8}, Qt::AlignHCenter);
  AddLabel(w, units, "filesLabel", kFilesLabel, {17, 26, 50, 8}, Qt::AlignLeft);
  controls.convert =
      AddButton(w, units, "convertButton", kConvertText, {436, 138, 48, 13}, false);
  controls.file_list = AddFileList(w, units);
  AddLabel(w, units, "outputLabel", kOutputLabel, {17, 157, 24, 8}, Qt::AlignLeft);
  controls.output_pane = AddOutputPane(w, units);
  controls.remove = AddButton(w, units, "removeButton", kRemoveText, {130, 138, 48, 13}, false);
  controls.clear_list =
      AddButton(w, units, "clearListButton", kClearListText, {181, 138, 48, 13}, false);
  controls.select_none =
      AddButton(w, units, "selectNoneButton", kSelectNoneText, {79, 138, 48, 13}, false);
  controls.clear_output =
      AddButton(w, units, "clearOutputButton", kClearOutputText, {28, 298, 48, 13}, true);
  return controls;
}

}  // namespace opalwing::shell::qt
