// How the log's bytes reach its file: on a shared system each entry at once; on the
// page (platform/web/web_log_writes.cpp) gathered and written once the command is over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace opalwing::platform {

// Writes all of bytes at the end of the log open as handle, named path; false when
// the system reports a failure.
bool WriteLogBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path);

// Called before the log's handle is closed: whatever is still held for it is written.
void FinishLogWrites(std::intptr_t handle);

}  // namespace opalwing::platform
