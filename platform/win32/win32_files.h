// What the Win32 files of this layer share: a handle as kernel32 takes it, what an input
// or an output name may be, and the temporary file an output or the log is made in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace opalwing::platform {

inline HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
inline std::intptr_t AsNumber(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, but a device name
// (NUL, CON, a pipe) opens like a file; only a file on a disk is taken.
bool IsRegularFile(HANDLE handle);

// A new temporary file beside path, its name in name: a short fixed form, so that it
// fits wherever the output's own name fits.
HANDLE CreateTemporaryBeside(const std::filesystem::path& path, std::wstring& name);

}  // namespace opalwing::platform
