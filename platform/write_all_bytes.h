// The one place where the platform hands bytes to the system for a file it writes.
// It lives in a file of its own so that a test build can link a stand-in that fails
// part-way (tests/support/write_faults), while the shipped programs carry no such hook.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace opalwing::platform {

// Writes all of bytes to the open file handle, whose name is path (the name the caller
// asked for, even when the bytes go to a temporary file first); false on a failure.
bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& path);

// The system's own write, which every WriteAllBytes ends in.
bool WriteToSystem(std::intptr_t handle, std::span<const std::uint8_t> bytes);

}  // namespace opalwing::platform
