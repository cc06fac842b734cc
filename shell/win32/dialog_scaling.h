// A dialog of the window tables laid out anew for the DPI of the monitor it is on:
// when it moves to a monitor of another scale (WM_DPICHANGED), or opens at a scale
// other than the one its template's font was made for.
#pragma once

#include <windows.h>

#include "shell/common/window_layout.h"

namespace opalwing::shell {

// The dialog's font at one DPI; owns it, since the dialog's controls only borrow it.
class ScaledDialogFont {
 public:
  ScaledDialogFont() = default;
  ScaledDialogFont(const ScaledDialogFont&) = delete;
  ScaledDialogFont& operator=(const ScaledDialogFont&) = delete;
  ~ScaledDialogFont();

  // The table's dialog font for this DPI, replacing any made before.
  HFONT MakeFor(UINT dpi);

 private:
  HFONT font_ = nullptr;
};

// Gives every control of the dialog the font, and the place that the table gives it
// in the dialog units of that font. With resize_to_table, the dialog's client area
// takes the table's size too; else the caller has sized the window (as WM_DPICHANGED
// suggests).
void LayOutDialog(HWND dialog, const DialogDescription& description, HFONT font,
                  bool resize_to_table);

}  // namespace opalwing::shell
