// Writes COUNT 32-voice 4-operator banks, Bank0001.syx and on, into FOLDER for the
// batch benchmark: the tests' bank dump on every channel in turn.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/sysex_builders.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: opalwing-batch-banks FOLDER COUNT\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  std::filesystem::create_directories(folder);
  for (long i = 1; i <= count; ++i) {
    const auto bank = opalwing::testing::MakeBankMessage(static_cast<std::uint8_t>(i % 16));
    char name[32];
    std::snprintf(name, sizeof name, "Bank%04ld.syx", i);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
    if (!out) return 1;
  }
  return 0;
}
