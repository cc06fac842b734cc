// Writes the main window's and the About box's dialog templates and the menu bar,
// from shell/common's window table, into the resource script fragment that
// opalwing.rc includes. Run when the Windows program is built, on the build machine.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "shell/common/window_layout.h"
#include "shell/win32/window_resources/resource_script.h"

namespace opalwing::shell {
namespace {

static_assert(IsWritableDialog(kMainWindow));
static_assert(IsWritableDialog(kAboutBox));
static_assert(IsWritableMenu(kMainMenu));

std::string WindowResourcesScript() {
  return "// Written from shell/common/window_layout.h when the program is built.\n\n" +
         DialogTemplateScript(kMainWindow) + "\n" + DialogTemplateScript(kAboutBox) + "\n" +
         MenuScript(kMainMenuId, kMainMenu);
}

}  // namespace
}  // namespace opalwing::shell

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_window_resources OUTPUT.rc\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << opalwing::shell::WindowResourcesScript();
  out.close();
  if (!out) {
    std::cerr << "write_window_resources: cannot write " << argv[1] << "\n";
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
