// Writes the fuzzer's seed dumps into the folder given: each kind of dump the tool
// meets, whole and cut short, on channels 0 and 15, and files of several messages.
// The seeds in fuzz/seeds are its output; run it again after changing it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/sysex_builders.h"

namespace {

using opalwing::testing::Bytes;
namespace builders = opalwing::testing;

Bytes Cut(Bytes message, std::size_t keep) {
  message.resize(keep);
  message.push_back(0xF7);   // still passes the envelope check
  return message;
}

Bytes Joined(std::initializer_list<Bytes> messages) {
  Bytes joined;
  for (const Bytes& message : messages) joined.insert(joined.end(), message.begin(), message.end());
  return joined;
}

Bytes Dx7Single(std::uint8_t channel) {
  Bytes data(155, 0x20);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 100);
  return builders::FrameMessage(channel, 0, data);
}

Bytes Dx7Bank(std::uint8_t channel) {
  Bytes data(4096);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 % 128);
  return builders::FrameMessage(channel, 9, data);
}

Bytes Combined(std::uint8_t channel) {
  std::array<std::uint8_t, opalwing::kAdditionalBlockBytes> additional{};
  for (std::size_t i = 0; i < additional.size(); ++i) additional[i] = static_cast<std::uint8_t>(i);
  return builders::MakeCombinedDump(additional, "TX81Z PAD", channel);
}

// Longer than the single read: only its first 32768 bytes are seen, and the last of
// them is F7, so the bank inside is converted while the rest is never looked at.
Bytes PastTheReadLimit(const Bytes& bank) {
  Bytes file = bank;
  file.resize(32768, 0x00);
  file.back() = 0xF7;
  file.resize(33000, 0x55);
  return file;
}

// The additional block's message, then a format 3 message of nothing but its frame.
Bytes ShortTail(Bytes combined) {
  combined.resize(41);
  combined.insert(combined.end(), {0xF0, 0x43, 0x00, 0x03, 0xF7});
  return combined;
}

// Delta time 0, then the message as an F0 event and F7 continuations of piece bytes.
Bytes SysexEvents(const Bytes& message, std::size_t piece) { return builders::MidiSysexEvents(message, piece); }

struct Seed {
  const char* name;
  Bytes bytes;
};

std::vector<Seed> MakeSeeds() {
  const Bytes single = builders::MakeSingleVoiceMessage("BRASS 1");
  const Bytes bank = builders::MakeBankMessage();
  const Bytes text{'n', 'o', 't', ' ', 's', 'y', 's', 'e', 'x', '\n'};
  Bytes wrong_header = Combined(0);
  wrong_header[8] = 'X';
  Bytes zero_name = builders::MakeSingleVoiceMessage("ZE");
  zero_name[6 + 77 + 2] = 0;
  return {
      {"single-ch0", single},
      {"single-ch15", builders::MakeSingleVoiceMessage("STRINGS", 15)},
      {"single-zero-in-name", zero_name},
      {"single-short", Cut(single, 60)},
      {"bank-ch0", bank},
      {"bank-ch15", builders::MakeBankMessage(15)},
      {"bank-short", Cut(bank, 2000)},
      {"bank-past-read-limit", PastTheReadLimit(bank)},
      {"combined-ch0", Combined(0)},
      {"combined-ch15", Combined(15)},
      {"combined-short", Cut(Combined(0), 120)},
      {"combined-wrong-text", wrong_header},
      {"combined-short-tail", ShortTail(Combined(0))},
      {"dx7-single-ch0", Dx7Single(0)},
      {"dx7-single-short", Cut(Dx7Single(0), 90)},
      {"dx7-bank-ch15", Dx7Bank(15)},
      {"dx7-bank-short", Cut(Dx7Bank(0), 1000)},
      {"multi-bank-then-single", Joined({bank, single})},
      {"multi-single-then-combined", Joined({single, Combined(3)})},
      {"multi-two-singles", Joined({single, builders::MakeSingleVoiceMessage("SECOND", 4)})},
      {"channel-16", builders::MakeSingleVoiceMessage("CH16", 16)},
      {"format-5", builders::FrameMessage(0, 5, Bytes(10, 1))},
      {"not-yamaha", Bytes{0xF0, 0x42, 0x30, 0x04, 0x00, 0xF7}},
      {"not-sysex", text},
      {"lone-f0", Bytes{0xF0}},
      {"envelope-only", Bytes{0xF0, 0x43, 0x00, 0x04, 0xF7}},
      {"multi-alldata", Joined({bank, builders::MakeTx81zPerformanceMessage(), Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x02,
                                                                                   'L', 'M', 0x00, 0xF7}})},
      {"multi-foreign-then-dx7-bank", Joined({builders::MakeForeignMessage(600), Dx7Bank(0)})},
      {"multi-junk-between", Joined({Bytes{0x12, 0xFE}, single, Bytes{0x7F, 0xF7}, Combined(2), Bytes{0xF0}})},
      {"multi-cut-bank-then-single", Joined({Bytes(bank.begin(), bank.begin() + 1500), single})},
      {"midi-format0-split", builders::MakeMidiFile(0, {Joined({Bytes{0x00, 0x90, 0x3C, 0x64, 0x10, 0x3C, 0x00},
                                                                SysexEvents(bank, 300), SysexEvents(single, 40)})})},
      {"midi-format1-two-tracks", builders::MakeMidiFile(1, {Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                                                            SysexEvents(Dx7Single(1), 1000), SysexEvents(Combined(0), 50)})},
      {"midi-cut-track", builders::MakeMidiFile(0, {SysexEvents(bank, 4200)}, 3000)},
      {"midi-running-status-first", builders::MakeMidiFile(1, {Bytes{0x00, 0x3C, 0x64}, SysexEvents(single, 500)})},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make-fuzz-seeds FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const Seed& seed : MakeSeeds()) {
    std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()),
              static_cast<std::streamsize>(seed.bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
