// The small layer that the core stands on: files, time and text at the system boundary.
// One header, two implementations (posix/ and win32/); nothing above this layer
// calls the operating system directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace opalwing::platform {

// The separator that the output naming rule looks for in a final path.
#ifdef _WIN32
inline constexpr std::filesystem::path::value_type kPathSeparator = L'\\';
#else
inline constexpr std::filesystem::path::value_type kPathSeparator = '/';
#endif

// A file opened for reading, shared for reading only. Closed when destroyed.
class InputFile {
 public:
  InputFile() = default;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool IsOpen() const;
  std::intptr_t NativeHandle() const { return handle_; }

 private:
  friend std::optional<InputFile> OpenInputFile(const std::filesystem::path& path);
  explicit InputFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = -1;
};

// Only regular files open; anything else (a folder, a FIFO, a device) fails at once
// without blocking.
std::optional<InputFile> OpenInputFile(const std::filesystem::path& path);

struct ReadResult {
  bool ok = false;
  std::uint32_t count = 0;   // bytes delivered
  int error_code = 0;        // the system's code when !ok
};

// One read from file offset 0 of at most buffer.size() bytes.
ReadResult ReadInputFile(const InputFile& file, std::span<std::uint8_t> buffer);

// The full path of the open file with every symbolic link resolved, in the
// platform's own form (on Windows the long-path form with its \\?\ prefix).
std::optional<std::filesystem::path> GetFinalPath(const InputFile& file);

// A file created anew (an existing one is emptied), written by the caller, closed
// when destroyed. The log is shared for reading while open; output files are not.
enum class OutputSharing { kNone, kRead };

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool IsOpen() const;
  // Writes all of bytes in one call; false when the system reports a failure.
  bool Write(std::span<const std::uint8_t> bytes);

 private:
  friend std::optional<OutputFile> CreateOutputFile(const std::filesystem::path& path,
                                                    OutputSharing sharing);
  explicit OutputFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = -1;
};

std::optional<OutputFile> CreateOutputFile(const std::filesystem::path& path,
                                           OutputSharing sharing);

struct UtcTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

UtcTime GetUtcTime();

}  // namespace opalwing::platform
