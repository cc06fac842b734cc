// Our temporaries on a shared system: the names they are made under, and those a
// killed run left behind, removed by a later run.
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/temporary_name.h"

namespace opalwing::platform {

std::string TemporaryMachine() {
  // A name longer than the buffer is cut: the hash only has to tell machines apart.
  char host[256] = {};
  (void)::gethostname(host, sizeof host - 1);
  std::uint32_t hash = 2166136261u;  // FNV-1a, 32 bits: offset basis and prime
  for (const char* c = host; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
  return tag;
}

std::string NextTemporaryName() {
  static const std::string machine = TemporaryMachine();
  static unsigned serial = 0;
  return TemporaryName(machine, static_cast<unsigned long>(::getpid()), ++serial);
}

namespace {

constexpr std::string_view kPrefix = kTemporaryPrefix;
constexpr std::string_view kSuffix = kTemporarySuffix;
// How long a temporary whose maker we cannot see (another machine's, the Windows
// program's under Wine) must stand unchanged before it counts as left behind: a whole
// file is written in one go, so a minute without a change is far beyond any write.
constexpr std::time_t kUnseenMakerSeconds = 60;

// What a name of the form .opalwing-<machine>-<process>-<serial>.tmp says of its maker.
struct TemporaryMaker {
  std::string_view machine;
  long process = 0;
};

std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::optional<TemporaryMaker> MakerOfTemporary(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t last = name.rfind('-');
  if (last == std::string_view::npos || !WholeNumber(name.substr(last + 1))) return std::nullopt;
  name = name.substr(0, last);
  const std::size_t middle = name.rfind('-');
  // The earlier form, .opalwing-<process>-<serial>.tmp, named no machine.
  const std::string_view machine = middle == std::string_view::npos ? std::string_view() : name.substr(0, middle);
  const std::optional<long> process = WholeNumber(name.substr(middle + 1));  // npos + 1 == 0
  if (!process) return std::nullopt;
  return TemporaryMaker{machine, *process};
}

// When the process started, in seconds since the epoch, from /proc: its start in clock
// ticks after boot, and the boot time. Nothing where /proc does not tell.
std::optional<double> ProcessStart(long process) {
  std::ifstream stat_file("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat_file, line)) return std::nullopt;
  // The command name in parentheses may hold blanks; the fields after it do not.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // Field 22 (starttime); the text after ')' begins with field 3.
  for (int index = 3; index <= 22 && fields >> field; ++index) {
  }
  const std::optional<long> ticks = WholeNumber(field);
  std::ifstream system_stat("/proc/stat");
  long boot = 0;
  for (std::string key; system_stat >> key;) {
    if (key == "btime" && system_stat >> boot) break;
  }
  const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
  if (!ticks || boot <= 0 || ticks_per_second <= 0) return std::nullopt;
  return static_cast<double>(boot) + static_cast<double>(*ticks) / static_cast<double>(ticks_per_second);
}

// Whether the process of this machine that made a temporary last changed at changed is
// gone: no process has its number, or the one that has it started after the temporary
// was last written, so the number was given again to another.
bool MakerGone(long process, std::time_t changed) {
  if (process == ::getpid()) return false;
  // A process of another user answers EPERM: it is there, and its start is looked at.
  if (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH) return true;
  const std::optional<double> started = ProcessStart(process);
  // A second's slack: the boot time and the file times are whole seconds.
  return started && *started > static_cast<double>(changed) + 1.0;
}

bool LeftBehind(const TemporaryMaker& maker, const struct stat& file, std::time_t now) {
  static const std::string this_machine = TemporaryMachine();
  if (maker.machine == this_machine) return MakerGone(maker.process, file.st_mtime);
  return now - file.st_mtime >= kUnseenMakerSeconds;
}

}  // namespace

void RemoveStaleTemporaries(int folder_fd, const std::string& folder_path) {
  // By path: a folder removed and another made may take its number on the disk.
  static std::set<std::string> swept;
  if (!swept.insert(folder_path).second) return;
  const int listing = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(entries)) {
    const std::optional<TemporaryMaker> maker = MakerOfTemporary(entry->d_name);
    if (!maker) continue;
    struct stat file {};
    if (::fstatat(folder_fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
        !LeftBehind(*maker, file, now)) {
      continue;
    }
    ::unlinkat(folder_fd, entry->d_name, 0);
  }
  ::closedir(entries);
}

}  // namespace opalwing::platform
