#include "tests/support/write_faults.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/write_all_bytes.h"

namespace opalwing::testing {
namespace {

struct WriteFault {
  std::filesystem::path file_name;
  std::size_t bytes_before_failure = 0;
  int hold_notify_fd = -1;  // a hold instead of a failure when set
};

std::vector<WriteFault> armed_faults;

const WriteFault* ArmedFault(const std::filesystem::path& path) {
  for (const WriteFault& fault : armed_faults) {
    if (path.filename() == fault.file_name) return &fault;
  }
  return nullptr;
}

#ifndef _WIN32
[[noreturn]] void HoldForEver(int notify_fd) {
  const char held = 'h';
  (void)!::write(notify_fd, &held, 1);
  for (;;) ::pause();
}
#endif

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

#ifndef _WIN32
void ArmWriteHold(const std::filesystem::path& file_name, std::size_t bytes_before_hold,
                  int notify_fd) {
  armed_faults.push_back(WriteFault{file_name, bytes_before_hold, notify_fd});
}
#endif

}  // namespace opalwing::testing

namespace opalwing::platform {

bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path) {
  const testing::WriteFault* fault = testing::ArmedFault(path);
  if (fault && fault->bytes_before_failure < bytes.size()) {
    // The part before the fault reaches the file for real, as on a disk that fills up.
    if (!WriteToSystem(handle, bytes.first(fault->bytes_before_failure))) return false;
#ifndef _WIN32
    if (fault->hold_notify_fd >= 0) testing::HoldForEver(fault->hold_notify_fd);
#endif
    testing::ReportDiskFull();
    return false;
  }
  return WriteToSystem(handle, bytes);
}

}  // namespace opalwing::platform
