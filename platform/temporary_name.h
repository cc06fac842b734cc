// The one form of our temporary files' names, on every system: short and fixed, so
// that it fits wherever an output's own name fits, hidden by its leading dot, and
// naming the machine and the process that made it, so that a later run can tell one
// that a killed run of this machine left: .opalwing-<machine>-<process>-<serial>.tmp.
#pragma once

#include <string>
#include <string_view>

namespace opalwing::platform {

inline constexpr char kTemporaryPrefix[] = ".opalwing-";
inline constexpr char kTemporarySuffix[] = ".tmp";

// This system's own name for the machine part: on POSIX its host name, hashed to eight
// hex digits (FNV-1a); the Windows program, whose process numbers are not the host's
// under Wine, says "win"; the page says "web".
std::string TemporaryMachine();

inline std::string TemporaryName(std::string_view machine, unsigned long process, unsigned serial) {
  std::string name = kTemporaryPrefix;
  name.append(machine).append("-").append(std::to_string(process)).append("-");
  return name.append(std::to_string(serial)).append(kTemporarySuffix);
}

// The next name of this process's own temporaries; a serial of each process's own.
std::string NextTemporaryName();

}  // namespace opalwing::platform
