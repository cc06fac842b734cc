// A test-only seam: makes writes to chosen files fail part-way, as a full disk or a
// lost network share would. Tests run as root, so permissions cannot provoke these.
// Disarmed, it costs every write one flag test.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace opalwing::platform {

// From now on, every write to a file whose name (the last component of its path) is
// file_name delivers at most bytes_before_failure bytes and then reports a failure.
void ArmWriteFault(const std::filesystem::path& file_name, std::size_t bytes_before_failure);
void DisarmWriteFaults();
bool WriteFaultsArmed();

// How many bytes a write to path may deliver before it fails; nothing when it may not
// fail. Consulted by OutputFile::Write of every platform.
std::optional<std::size_t> WriteFaultLimit(const std::filesystem::path& path);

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

}  // namespace opalwing::platform
