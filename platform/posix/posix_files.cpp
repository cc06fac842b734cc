#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/write_faults.h"

namespace opalwing::platform {
namespace {

void CloseDescriptor(std::intptr_t& handle) {
  if (handle >= 0) ::close(static_cast<int>(handle));
  handle = -1;
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// The test seam's limit for this descriptor's file, looked up only while one is armed.
std::optional<std::size_t> InjectedWriteLimit(int fd) {
  if (!WriteFaultsArmed()) return std::nullopt;
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  return error ? std::nullopt : WriteFaultLimit(target);
}

}  // namespace

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    CloseDescriptor(handle_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}
InputFile::~InputFile() { CloseDescriptor(handle_); }
bool InputFile::IsOpen() const { return handle_ >= 0; }

std::optional<InputFile> OpenInputFile(const std::filesystem::path& path) {
  // O_NONBLOCK so that opening a FIFO with no writer returns at once; it is turned
  // away below as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  InputFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return file;
}

ReadResult ReadInputFile(const InputFile& file, std::span<std::uint8_t> buffer) {
  // One request from offset 0; a regular file delivers all it has up to the size.
  ssize_t count = 0;
  do {
    count = ::pread(Descriptor(file.NativeHandle()), buffer.data(), buffer.size(), 0);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return ReadResult{false, 0, errno};
  return ReadResult{true, static_cast<std::uint32_t>(count), 0};
}

std::optional<std::filesystem::path> GetFinalPath(const InputFile& file) {
  // The kernel's own name of the open file: links resolved, as the file was found.
  const std::string link = "/proc/self/fd/" + std::to_string(file.NativeHandle());
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size() || target[0] != '/') {
    return std::nullopt;
  }
  target.resize(static_cast<std::size_t>(length));
  return std::filesystem::path(target);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    CloseDescriptor(handle_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}
OutputFile::~OutputFile() { CloseDescriptor(handle_); }
bool OutputFile::IsOpen() const { return handle_ >= 0; }

bool OutputFile::Write(std::span<const std::uint8_t> bytes) {
  const std::optional<std::size_t> limit = InjectedWriteLimit(Descriptor(handle_));
  if (limit && *limit < bytes.size()) {
    // The part before the fault reaches the file for real, as on a disk that fills up.
    if (!Write(bytes.first(*limit))) return false;
    errno = ENOSPC;
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(Descriptor(handle_), bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

std::optional<OutputFile> CreateOutputFile(const std::filesystem::path& path,
                                           OutputSharing /*sharing*/) {
  // POSIX has no sharing modes; the file is simply created or emptied.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  return OutputFile(fd);
}

}  // namespace opalwing::platform
