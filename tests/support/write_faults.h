// A test-only seam: makes writes to chosen files fail part-way, as a full disk or a
// lost network share would. Tests run as root, so permissions cannot provoke these.
// Linking this library puts its stand-in for the platform's WriteAllBytes in place of
// the real one; the shipped programs never link it.
#pragma once

#include <cstddef>
#include <filesystem>

namespace opalwing::testing {

// From now on, every write to a file whose name (the last component of its path) is
// file_name delivers at most bytes_before_failure bytes and then reports a failure.
void ArmWriteFault(const std::filesystem::path& file_name, std::size_t bytes_before_failure);
void DisarmWriteFaults();

#ifndef _WIN32
// From now on, a write to a file named file_name delivers bytes_before_hold bytes, then
// writes one byte to notify_fd and never returns: the process stands still part-way
// through the write, as a crash would catch it, until the test kills it.
void ArmWriteHold(const std::filesystem::path& file_name, std::size_t bytes_before_hold,
                  int notify_fd);
#endif

// Arms one fault for the life of the object.
class ScopedWriteFault {
 public:
  ScopedWriteFault(const std::filesystem::path& file_name, std::size_t bytes_before_failure) {
    ArmWriteFault(file_name, bytes_before_failure);
  }
  ~ScopedWriteFault() { DisarmWriteFaults(); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

}  // namespace opalwing::testing
