#include "shell/qt/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace opalwing::shell::qt {
namespace {

// The average width is taken over the 52 Latin letters, as Windows does for dialog
// base units, so a layout made for that font keeps its proportions here.
int AverageLetterWidth(const QFontMetrics& metrics) {
  static const QString letters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const double width = metrics.horizontalAdvance(letters) / 52.0;
  return static_cast<int>(std::lround(width));
}

int ScaleUnits(int units, int base, int divisor) {
  return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  base_width_ = AverageLetterWidth(metrics);
  base_height_ = metrics.height();
}

int DialogUnits::ToPixelsX(int units) const { return ScaleUnits(units, base_width_, 4); }

int DialogUnits::ToPixelsY(int units) const { return ScaleUnits(units, base_height_, 8); }

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

QSize DialogUnits::ToPixels(int width, int height) const {
  return QSize(ToPixelsX(width), ToPixelsY(height));
}

}  // namespace opalwing::shell::qt
