// The floor of a batch conversion: the system calls that a batch of banks cannot do
// without, and nothing else. Per input: one read; the four output files, each written
// whole to a temporary file that then takes the output's name (so that none is ever
// left cut short); one log write per message, of the sizes opalwing-cli writes; the
// same bytes to standard output through a buffer. The messages are taken from the log
// of one opalwing-cli run over one bank. scripts/bench-batch times opalwing-cli against
// it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kReadBytes = 0x8000;
constexpr std::size_t kSysexBytes = 4104;

bool WriteWholeFile(const std::string& path, const std::uint8_t* bytes, std::size_t count) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes, count) == static_cast<ssize_t>(count);
  return ::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// DX9_<name up to its first dot>_<bank>, beside the input.
std::string OutputStem(const std::string& input, int bank) {
  const std::size_t slash = input.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = input.substr(start);
  return input.substr(0, start) + "DX9_" + name.substr(0, name.find('.')) + "_" +
         std::to_string(bank);
}

// The message entries of a log (each with its zero byte), without the opening and
// closing entries.
std::vector<std::string> ReadMessageEntries(const char* log_path) {
  std::ifstream log(log_path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(log), {}};
  std::vector<std::string> entries;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    if (end == std::string::npos) break;
    entries.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  if (entries.size() < 2) return {};
  return std::vector<std::string>(entries.begin() + 1, entries.end() - 1);
}

struct Floor {
  std::size_t patch_bytes = 0;
  std::vector<std::string> messages;
  int log = -1;
  std::array<std::uint8_t, kReadBytes> buffer{};
};

bool ConvertLikeTheFloor(const std::string& input, Floor& floor) {
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t count = ::pread(fd, floor.buffer.data(), floor.buffer.size(), 0);
  ::close(fd);
  if (count < 0) return false;
  for (const std::string& entry : floor.messages) {
    if (::write(floor.log, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) {
      return false;
    }
    std::fwrite(entry.data(), 1, entry.size() - 1, stdout);
  }
  for (int bank = 1; bank <= 2; ++bank) {
    const std::string stem = OutputStem(input, bank);
    if (!WriteWholeFile(stem + ".syx", floor.buffer.data(), kSysexBytes) ||
        !WriteWholeFile(stem + ".txt", floor.buffer.data(), floor.patch_bytes)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: opalwing-batch-floor PATCH_BYTES ONE_BANK_LOG FILE...\n", stderr);
    return 2;
  }
  static Floor floor;
  floor.patch_bytes = std::strtoul(argv[1], nullptr, 10);
  floor.messages = ReadMessageEntries(argv[2]);
  if (floor.patch_bytes > kReadBytes || floor.messages.empty()) return 2;
  floor.log = ::open("Opalwing.log", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (floor.log < 0) return 1;
  for (int i = 3; i < argc; ++i) {
    if (!ConvertLikeTheFloor(argv[i], floor)) {
      std::fprintf(stderr, "opalwing-batch-floor: failed on %s\n", argv[i]);
      return 1;
    }
  }
  ::close(floor.log);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
