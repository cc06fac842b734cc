// A log's entries gathered and written to its file in one write later on, where each
// write costs far more than an entry (the page's in-memory file system, reached
// through JavaScript: platform/web/log_writes.cpp says when the write comes).
// Portable, so that a native test can make the write fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace opalwing::platform {

class HeldLogWrites {
 public:
  // Gathers bytes for the log open as handle, named path; what is held for another
  // log is written first. False when the last write of this log's held entries failed:
  // the caller reports it as it reports a write that fails at once. We chose the next
  // entry to carry that news, since the entries lost were gathered when all seemed
  // well, and each failure is told once.
  bool Hold(std::intptr_t handle, std::span<const std::uint8_t> bytes,
            const std::filesystem::path& path);
  bool HoldsNothing() const { return held_.empty(); }
  // Writes what is held in one write. A failure loses those entries (the log keeps
  // what reached it), as a failed write of one entry loses that entry.
  void WriteHeld();
  // Called before the log's handle is closed: whatever is still held for it is
  // written. A failure then has no one left to tell.
  void Finish(std::intptr_t handle);

 private:
  std::vector<std::uint8_t> held_;
  std::intptr_t handle_ = -1;
  std::filesystem::path path_;
  bool write_failed_ = false;  // for handle_, not yet told
};

}  // namespace opalwing::platform
