// The floor of a batch conversion: per input, the one read and the four writes of
// files of the same names and sizes that opalwing-cli makes for a bank, and nothing
// else. scripts/bench-batch times opalwing-cli against it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kReadBytes = 0x8000;
constexpr std::size_t kSysexBytes = 4104;

bool WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t count) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes, count) == static_cast<ssize_t>(count);
  return ::close(fd) == 0 && written;
}

// DX9_<name up to its first dot>_<bank>, beside the input.
std::string OutputStem(const std::string& input, int bank) {
  const std::size_t slash = input.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = input.substr(start);
  return input.substr(0, start) + "DX9_" + name.substr(0, name.find('.')) + "_" +
         std::to_string(bank);
}

bool ConvertLikeTheFloor(const std::string& input, std::size_t patch_bytes,
                         std::array<std::uint8_t, kReadBytes>& buffer) {
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t count = ::pread(fd, buffer.data(), buffer.size(), 0);
  ::close(fd);
  if (count < 0) return false;
  for (int bank = 1; bank <= 2; ++bank) {
    const std::string stem = OutputStem(input, bank);
    if (!WriteFile(stem + ".syx", buffer.data(), kSysexBytes) ||
        !WriteFile(stem + ".txt", buffer.data(), patch_bytes)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: opalwing-batch-floor PATCH_BYTES FILE...\n", stderr);
    return 2;
  }
  const std::size_t patch_bytes = std::strtoul(argv[1], nullptr, 10);
  if (patch_bytes > kReadBytes) return 2;
  static std::array<std::uint8_t, kReadBytes> buffer{};
  for (int i = 2; i < argc; ++i) {
    if (!ConvertLikeTheFloor(argv[i], patch_bytes, buffer)) {
      std::fprintf(stderr, "opalwing-batch-floor: failed on %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
