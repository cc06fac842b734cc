#include "tests/support/write_faults.h"

#include <optional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include "platform/write_all_bytes.h"

namespace opalwing::testing {
namespace {

struct WriteFault {
  std::filesystem::path file_name;
  std::size_t bytes_before_failure = 0;
};

std::vector<WriteFault> armed_faults;

std::optional<std::size_t> WriteFaultLimit(const std::filesystem::path& path) {
  for (const WriteFault& fault : armed_faults) {
    if (path.filename() == fault.file_name) return fault.bytes_before_failure;
  }
  return std::nullopt;
}

void ReportDiskFull() {
#ifdef _WIN32
  SetLastError(ERROR_DISK_FULL);
#else
  errno = ENOSPC;
#endif
}

}  // namespace

void ArmWriteFault(const std::filesystem::path& file_name, std::size_t bytes_before_failure) {
  armed_faults.push_back(WriteFault{file_name, bytes_before_failure});
}

void DisarmWriteFaults() { armed_faults.clear(); }

}  // namespace opalwing::testing

namespace opalwing::platform {

bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path) {
  const std::optional<std::size_t> limit = testing::WriteFaultLimit(path);
  if (limit && *limit < bytes.size()) {
    // The part before the fault reaches the file for real, as on a disk that fills up.
    if (!WriteToSystem(handle, bytes.first(*limit))) return false;
    testing::ReportDiskFull();
    return false;
  }
  return WriteToSystem(handle, bytes);
}

}  // namespace opalwing::platform
