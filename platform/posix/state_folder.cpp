#include "platform/posix/state_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace opalwing::platform {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

std::optional<std::filesystem::path> StateHome() {
  // A relative value is to be ignored, as the XDG rules say.
  const char* state_home = std::getenv("XDG_STATE_HOME");
  if (state_home != nullptr && state_home[0] == '/') return std::filesystem::path(state_home);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "state";
  }
  return std::nullopt;
}

// Each missing folder of path, from the root down, made private. Folders that exist
// are taken as they are, links among them included: they are the user's own layout.
bool MakeFolders(const std::filesystem::path& path) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : path) {
    made /= part;
    if (::mkdir(made.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

bool StartedFromTerminal() {
  return ::isatty(STDIN_FILENO) == 1 || ::isatty(STDOUT_FILENO) == 1 ||
         ::isatty(STDERR_FILENO) == 1;
}

std::optional<HeldFolder> MakeStateFolder(std::string_view name) {
  const std::optional<std::filesystem::path> home = StateHome();
  if (!home || !MakeFolders(*home)) return std::nullopt;
  const int parent = ::open(home->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return std::nullopt;
  const std::string entry(name);
  const bool made = ::mkdirat(parent, entry.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST;
  // Opened without following a link at the name, then looked at through the open
  // descriptor, which is then kept: what is checked is what the log is made in.
  constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const int fd = made ? ::openat(parent, entry.c_str(), kFolderFlags) : -1;
  ::close(parent);
  if (fd < 0) return std::nullopt;
  HeldFolder folder(fd, *home / entry);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
    return std::nullopt;
  }
  return folder;
}

}  // namespace opalwing::platform
