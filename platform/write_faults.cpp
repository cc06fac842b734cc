#include "platform/write_faults.h"

#include <vector>

namespace opalwing::platform {
namespace {

struct WriteFault {
  std::filesystem::path file_name;
  std::size_t bytes_before_failure = 0;
};

std::vector<WriteFault> armed_faults;

}  // namespace

void ArmWriteFault(const std::filesystem::path& file_name, std::size_t bytes_before_failure) {
  armed_faults.push_back(WriteFault{file_name, bytes_before_failure});
}

void DisarmWriteFaults() { armed_faults.clear(); }

bool WriteFaultsArmed() { return !armed_faults.empty(); }

std::optional<std::size_t> WriteFaultLimit(const std::filesystem::path& path) {
  for (const WriteFault& fault : armed_faults) {
    if (path.filename() == fault.file_name) return fault.bytes_before_failure;
  }
  return std::nullopt;
}

}  // namespace opalwing::platform
