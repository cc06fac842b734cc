// Writes the tests' 4-operator 32-voice bank to the file named, for the checks that
// run installed programs on it.
#include <cstdio>
#include <fstream>

#include "tests/support/sysex_builders.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: opalwing_write_test_bank FILE\n", stderr);
    return 2;
  }
  const auto bank = opalwing::testing::MakeBankMessage();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
  return out ? 0 : 1;
}
