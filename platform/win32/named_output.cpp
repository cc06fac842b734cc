// A file the user names for an output on Windows: written whole, or as a stream by
// WriteToStream.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32_files.h"
#include "platform/write_all_bytes.h"

namespace opalwing::platform {

// A name the user gives is written whole as before; "-" (standard output) is the
// command line's own matter.
NamedOutput ResolveNamedOutput(const std::filesystem::path& path) {
  return NamedOutput{NamedOutputKind::kWholeFile, path};
}

bool WriteToStream(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const HANDLE stream = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (stream == INVALID_HANDLE_VALUE) return false;
  OwnedHandle owned(AsNumber(stream));
  const bool written = WriteToSystem(owned.Get(), bytes);
  return owned.Close() && written;
}

}  // namespace opalwing::platform
