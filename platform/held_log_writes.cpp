#include "platform/held_log_writes.h"

#include "platform/write_all_bytes.h"

namespace opalwing::platform {

bool HeldLogWrites::Hold(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                         const std::filesystem::path& path) {
  if (handle != handle_) {
    Finish(handle_);
    handle_ = handle;
    path_ = path;
  }
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  const bool earlier_failed = write_failed_;
  write_failed_ = false;
  return !earlier_failed;
}

void HeldLogWrites::WriteHeld() {
  if (handle_ >= 0 && !held_.empty() && !WriteAllBytes(handle_, held_, path_)) {
    write_failed_ = true;
  }
  held_.clear();
}

void HeldLogWrites::Finish(std::intptr_t handle) {
  if (handle != handle_) return;
  WriteHeld();
  handle_ = -1;
  path_.clear();
  write_failed_ = false;
}

}  // namespace opalwing::platform
