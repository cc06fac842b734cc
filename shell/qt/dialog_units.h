// Dialog units: the coordinates in which both windows are laid out, turned into
// pixels at the window's font as the Windows dialog manager does.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace opalwing::shell::qt {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  QRect ToPixels(int x, int y, int width, int height) const;
  QSize ToPixels(int width, int height) const;

 private:
  int base_width_;   // average character width; a horizontal unit is a quarter of it
  int base_height_;  // character height; a vertical unit is an eighth of it
};

}  // namespace opalwing::shell::qt
