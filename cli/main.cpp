// opalwing-cli: the window's Convert for a list of files, without the window.
#include <cstdio>
#include <cstring>

#include "cli/stdout_pane.h"
#include "conversion/conversion_run.h"
#include "reporting/message_sink.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "Usage: opalwing-cli [--help] [--version] FILE...\n"
    "Converts Yamaha 4-operator voice dumps (DX100, DX21, DX27, DX11, TX81Z) into DX9\n"
    "voice files beside each FILE, and lists DX7/DX9 dumps, exactly as the window's\n"
    "Convert does. Messages go to standard output and to Opalwing.log in the working\n"
    "directory.\n"
    "Exit status: 0 every file converted or listed, 1 a file failed, 2 usage error.\n";

// Files are taken straight from argv, one at a time, so that memory does not grow
// with the number of files named.
int ConvertAll(int argc, char** argv) {
  opalwing::StdoutPane pane;
  opalwing::InstallOutputPane(&pane);
  opalwing::OpenLog();
  bool any_failed = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    if (!options_done && std::strcmp(argv[i], "--") == 0) {
      options_done = true;
      continue;
    }
    any_failed = opalwing::ConvertFile(argv[i]).failed || any_failed;
  }
  opalwing::CloseLog();
  opalwing::InstallOutputPane(nullptr);
  std::fflush(stdout);
  return any_failed ? kExitFailure : kExitConverted;
}

}  // namespace

int main(int argc, char** argv) {
  int file_count = 0;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!options_done && std::strcmp(argument, "--") == 0) {
      options_done = true;
    } else if (!options_done && std::strcmp(argument, "--help") == 0) {
      std::fputs(kUsage, stdout);
      return kExitConverted;
    } else if (!options_done && std::strcmp(argument, "--version") == 0) {
      std::puts("opalwing-cli " OPALWING_VERSION);
      return kExitConverted;
    } else if (!options_done && argument[0] == '-' && argument[1] != '\0') {
      std::fprintf(stderr, "opalwing-cli: unknown option '%s'\n%s", argument, kUsage);
      return kExitUsage;
    } else {
      ++file_count;
    }
  }
  if (file_count == 0) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  return ConvertAll(argc, argv);
}
