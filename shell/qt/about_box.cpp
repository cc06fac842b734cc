#include "shell/qt/about_box.h"

#include <QDialog>
#include <QPushButton>

#include "shell/common/window_layout.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/window_builder.h"

namespace opalwing::shell::qt {

void ShowAboutBox(QWidget* client_area) {
  QDialog box(client_area->window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setWindowTitle(QString::fromUtf8(kAboutBox.caption.data(),
                                       static_cast<qsizetype>(kAboutBox.caption.size())));
  const DialogUnits units(box.font());
  box.setFixedSize(units.ToPixels(kAboutBox.place.width, kAboutBox.place.height));
  const auto controls = AddDialogControls(&box, units, kAboutBox);
  QObject::connect(static_cast<QPushButton*>(controls.at(kAboutOkId)), &QPushButton::clicked,
                   &box, &QDialog::accept);
  // Not centred: it opens at the origin of the owner's client area, below the menu.
  box.move(client_area->mapToGlobal(QPoint(0, 0)));
  box.exec();
}

}  // namespace opalwing::shell::qt
