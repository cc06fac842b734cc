// The small layer that the core stands on: files, time and text at the system boundary.
// One header, three back ends of the same files (posix/, win32/, and web/, where the
// page, whose file system is its own and in memory, writes its files and its log and
// names its temporaries, taking the rest from posix/); nothing above this layer calls
// the operating system directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/owned_handle.h"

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

  bool IsOpen() const { return handle_.IsOpen(); }
  std::intptr_t NativeHandle() const { return handle_.Get(); }

 private:
  friend std::optional<InputFile> OpenInputFile(const std::filesystem::path& path);
  explicit InputFile(std::intptr_t handle) : handle_(handle) {}
  OwnedHandle handle_;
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

// How writing a whole output file ended.
enum class WholeFileWrite { kWritten, kNotCreated, kNotWritten };

// Creates or replaces the file at path with bytes, all or nothing: a failure part-way
// or a crash leaves the previous file (or none), never a file cut short. A link at path
// is never followed: the new file replaces the link itself. Without blocking, the
// create is refused where path is a folder or another thing that is not a regular file
// or a link, a file its permissions keep from being written, or the open input
// `source` under another name (the sharing of the open input refuses it on Windows; on
// POSIX the file's identity is compared).
WholeFileWrite WriteWholeFile(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, const InputFile& source);
// The same, with why a failure happened in cause, in the system's own codes (errno;
// GetLastError on Windows), for a front end that says it (DescribeSystemError).
WholeFileWrite WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              const InputFile& source, int& cause);

// The system's own words for one of its failure codes.
std::string DescribeSystemError(int code);

// Where a file the user names for an output goes, looked at before it is written. The
// name is the user's own, so a link there is followed, unlike a link at an output name
// that the program makes in the input's folder: a pipe or a terminal (standard output
// through /dev/stdout included) takes the bytes as a stream; a regular file (or none)
// is written whole, at the link's target when the name is a link; anything else (a
// link to a device or to nothing, a folder) is refused and left as it is.
enum class NamedOutputKind { kWholeFile, kStandardOutput, kStream, kRefused };

struct NamedOutput {
  NamedOutputKind kind = NamedOutputKind::kRefused;
  std::filesystem::path path;  // what is written: the link's target for a linked file
};

NamedOutput ResolveNamedOutput(const std::filesystem::path& path);

// Writes all of bytes to the pipe or terminal at path, opened for writing without
// being created or emptied; false when it cannot be opened or written.
bool WriteToStream(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A folder held open, so that a file made in it lands in the folder that was looked
// at, whatever becomes of the path to it meanwhile (a folder above renamed, a link put
// at its name). Made empty, it stands for the working folder, which the process holds
// as it holds an open folder; the Windows program makes its log nowhere else.
class HeldFolder {
 public:
  HeldFolder() = default;

  bool IsWorkingFolder() const { return !handle_.IsOpen(); }
  std::intptr_t NativeHandle() const { return handle_.Get(); }
  // The path it was opened as, for what is shown of a file in it; empty for the
  // working folder.
  const std::filesystem::path& Path() const { return path_; }

 private:
  friend std::optional<HeldFolder> MakeStateFolder(std::string_view name);
  HeldFolder(std::intptr_t handle, std::filesystem::path path)
      : handle_(handle), path_(std::move(path)) {}
  OwnedHandle handle_;
  std::filesystem::path path_;
};

// The log: a new file at its name each time, shared for reading only while open, so
// that a second program cannot take the same log while this one writes it. Closed when
// destroyed.
class LogFile {
 public:
  LogFile() = default;
  LogFile(LogFile&& other) noexcept = default;
  // Each platform's own: the page writes what it still holds for the log first.
  LogFile& operator=(LogFile&& other) noexcept;
  ~LogFile();

  bool IsOpen() const { return handle_.IsOpen(); }
  // Writes all of bytes at the end of the log; false when the system reports a failure.
  bool Write(std::span<const std::uint8_t> bytes);

 private:
  friend std::optional<LogFile> CreateLogFile(const HeldFolder& folder,
                                              const std::filesystem::path& name);
  LogFile(std::intptr_t handle, std::filesystem::path path)
      : handle_(handle), path_(std::move(path)) {}
  OwnedHandle handle_;
  std::filesystem::path path_;
};

// The log at name, looked up from folder as the system looks up a relative name (a
// whole path names the same file from any folder): a new empty file that takes the
// name, so that the file an earlier log name led to (a hard link to another file
// included) is never emptied or written. Nothing when the log cannot be had: what
// stands at the name is not a regular file (a link included), this user may not write
// it, another program holds it, or the system refuses it. Never blocks.
std::optional<LogFile> CreateLogFile(const HeldFolder& folder, const std::filesystem::path& name);

// Whether path, its links followed, is the very file that stands at name in folder (a
// link at name is not followed), so that a front end can tell that a file it is asked
// to read is the one the log would take the place of.
bool IsFileAtName(const std::filesystem::path& path, const HeldFolder& folder,
                  const std::filesystem::path& name);

struct UtcTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

UtcTime GetUtcTime();

// Called first thing in main: on POSIX each standard descriptor (0, 1, 2) that the
// program was started without is taken by /dev/null, so that no file opened later (the
// log) gets its number and receives what is meant for standard output. Writes to such a
// descriptor still fail, as they did on the closed one. Nothing to do on Windows.
void ReserveStandardDescriptors();

}  // namespace opalwing::platform
