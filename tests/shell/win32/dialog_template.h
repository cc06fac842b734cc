// Reads a DIALOGEX template from the program's resources as it is stored, so the
// tests can compare the template itself with the window layout it must have.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace opalwing::shell::testing {

struct TemplateControl {
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, width = 0, height = 0;
  DWORD id = 0;
  std::wstring class_name;  // ordinals 0x80 to 0x85 are given their names
  std::wstring text;
  int text_ordinal = -1;    // a resource number in place of a text (an icon)
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, width = 0, height = 0;
  bool has_menu = false;
  std::wstring caption;
  WORD font_points = 0;
  std::wstring font_name;
  std::vector<TemplateControl> controls;
};

DialogTemplate LoadDialogTemplate(int resource_id);

}  // namespace opalwing::shell::testing
