// opalwing-make-dump FILE bank|single NAME...: writes a 4-operator bank (format 4)
// or single voice (format 3) made by the tests' builders, its voices named after the
// given names in turn (a bank's also numbered). For the scripts that need a dump
// where the real-world ones are missing.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/sysex_builders.h"

namespace {

using opalwing::testing::Bytes;

Bytes MakeNamedBank(const std::vector<std::string>& names) {
  Bytes data;
  for (std::size_t voice = 0; voice < 32; ++voice) {
    const std::string name = names[voice % names.size()] + " " + std::to_string(voice + 1);
    const auto record = opalwing::testing::MakeFourOpBankRecord(name);
    data.insert(data.end(), record.begin(), record.end());
  }
  return opalwing::testing::FrameMessage(0, 4, data);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FILE bank|single NAME...\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[2];
  const std::vector<std::string> names(argv + 3, argv + argc);
  const Bytes dump = kind == "bank" ? MakeNamedBank(names)
                                    : opalwing::testing::MakeSingleVoiceMessage(names.front());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(dump.data(), 1, dump.size(), out) != dump.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
