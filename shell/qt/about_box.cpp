#include "shell/qt/about_box.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "shell/common/shell_texts.h"
#include "shell/qt/dialog_units.h"

namespace opalwing::shell::qt {
namespace {

inline constexpr int kWidthUnits = 170;
inline constexpr int kHeightUnits = 62;

void AddIcon(QDialog& box, const DialogUnits& units) {
  auto* icon = new QLabel(&box);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  const QRect area = units.ToPixels(14, 14, 20, 20);
  icon->setGeometry(area);
  icon->setPixmap(QIcon(QStringLiteral(":/opalwing/opalwing.png")).pixmap(area.size()));
}

void AddText(QDialog& box, const DialogUnits& units, const char* name, const char* text,
             int y) {
  auto* label = new QLabel(QString::fromUtf8(text), &box);
  label->setObjectName(QString::fromUtf8(name));
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(units.ToPixels(42, y, 114, 8));
}

void AddOkButton(QDialog& box, const DialogUnits& units) {
  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setObjectName(QStringLiteral("aboutOkButton"));
  ok->setGeometry(units.ToPixels(113, 41, 50, 14));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
}

}  // namespace

void ShowAboutBox(QWidget* client_area) {
  QDialog box(client_area->window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  box.setObjectName(QStringLiteral("aboutBox"));
  box.setWindowTitle(QString::fromUtf8(kAboutCaption));
  const DialogUnits units(box.font());
  box.setFixedSize(units.ToPixels(kWidthUnits, kHeightUnits));
  AddIcon(box, units);
  AddText(box, units, "aboutVersionText", kAboutVersionText, 14);
  AddText(box, units, "aboutSecondLine", kAboutSecondLine, 26);
  AddOkButton(box, units);
  // Not centred: it opens at the origin of the owner's client area, below the menu.
  box.move(client_area->mapToGlobal(QPoint(0, 0)));
  box.exec();
}

}  // namespace opalwing::shell::qt
