#include "shell/qt/window_builder.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "shell/qt/dialog_units.h"
#include "shell/qt/file_list.h"
#include "shell/qt/output_pane_view.h"

namespace opalwing::shell::qt {
namespace {

QRect ToRect(const DialogUnits& units, DialogRect place) {
  return units.ToPixels(place.x, place.y, place.width, place.height);
}

QString TextOf(const ControlDescription& control) {
  return QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size()));
}

// Enter presses whichever button has the focus; only a default button is pressed
// by Enter from elsewhere in its dialog.
QWidget* AddButton(QWidget* parent, const DialogUnits& units, const ControlDescription& control) {
  auto* button = new QPushButton(TextOf(control), parent);
  const bool is_default = control.role == ControlRole::kDefaultButton;
  if (!is_default) button->setAutoDefault(true);
  button->setDefault(is_default);
  button->setGeometry(ToRect(units, control.place));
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

// A label shows its text as it is, ampersands too: Qt takes no mnemonic from a
// plain-text label, which is what kShowsAmpersands asks and what every label of the
// table, without a mnemonic, shows alike.
QWidget* AddLabel(QWidget* parent, const DialogUnits& units, const ControlDescription& control) {
  auto* label = new QLabel(TextOf(control), parent);
  label->setTextFormat(Qt::PlainText);
  const Qt::Alignment alignment = control.Has(kCentred) ? Qt::AlignHCenter : Qt::AlignLeft;
  label->setAlignment(alignment | Qt::AlignTop);
  label->setGeometry(FitLabel(label, ToRect(units, control.place), alignment));
  return label;
}

QWidget* AddIcon(QWidget* parent, const DialogUnits& units, const ControlDescription& control) {
  auto* icon = new QLabel(parent);
  const QRect area = ToRect(units, control.place);
  icon->setGeometry(area);
  icon->setPixmap(QIcon(QStringLiteral(":/opalwing/opalwing.png")).pixmap(area.size()));
  return icon;
}

QWidget* AddFileList(QWidget* parent, const DialogUnits& units, const ControlDescription& control) {
  auto* list = new FileList(parent);
  list->setGeometry(ToRect(units, control.place));
  return list;
}

QWidget* AddOutputPane(QWidget* parent, const DialogUnits& units,
                       const ControlDescription& control) {
  auto* pane = new OutputPaneView(parent);
  pane->setGeometry(ToRect(units, control.place));
  // An edit control's tab stops fall every 32 horizontal dialog units; the written
  // files line up under "Writing Files :" by them.
  pane->setTabStopDistance(units.ToPixelsX(32));
  return pane;
}

QWidget* AddControl(QWidget* parent, const DialogUnits& units, const ControlDescription& control) {
  switch (control.role) {
    case ControlRole::kButton:
    case ControlRole::kDefaultButton: return AddButton(parent, units, control);
    case ControlRole::kLabel: return AddLabel(parent, units, control);
    case ControlRole::kProgramIcon: return AddIcon(parent, units, control);
    case ControlRole::kFileList: return AddFileList(parent, units, control);
    case ControlRole::kOutputPane: return AddOutputPane(parent, units, control);
  }
  return nullptr;
}

}  // namespace

std::map<int, QWidget*> AddDialogControls(QWidget* client_area, const DialogUnits& units,
                                          const DialogDescription& dialog) {
  std::map<int, QWidget*> controls;
  for (const ControlDescription& control : dialog.controls) {
    QWidget* widget = AddControl(client_area, units, control);
    widget->setObjectName(
        QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
    widget->setEnabled(!control.Has(kStartsDisabled));
    // Tab passes over a control that is no tab stop; a click still focuses it.
    if (!control.Has(kTabStop)) {
      widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(widget->focusPolicy() & ~Qt::TabFocus));
    }
    controls[control.id] = widget;
  }
  return controls;
}

}  // namespace opalwing::shell::qt
