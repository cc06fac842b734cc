// Our temporaries in the page: the names they are made under. The in-memory file
// system goes with its page, so no run of ours leaves one behind for another.
#include <unistd.h>

#include <string>

#include "platform/temporary_name.h"

namespace opalwing::platform {

std::string TemporaryMachine() { return "web"; }

std::string NextTemporaryName() {
  static const std::string machine = TemporaryMachine();
  static unsigned serial = 0;
  return TemporaryName(machine, static_cast<unsigned long>(::getpid()), ++serial);
}

}  // namespace opalwing::platform
