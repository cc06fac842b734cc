// The checks the scan and the MIDI file reader's fuzzers share: every dump the scan
// finds lies inside the bytes, after the one before, starts a Yamaha voice message of
// its format, and a whole one is as long as its format and ends in F7; each is then
// read as the player reads it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "synthesis/voice_dump.h"
#include "sysex/dump_scan.h"

namespace opalwing::fuzzing {


[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "dump scan: %s\n", what);
  std::abort();
}

// Written here, not taken from the core: the check must not share its mistake.
inline std::size_t WholeBytes(std::uint8_t format) {
  switch (format) {
    case 0: return 163;
    case 3: return 101;
    case 4:
    case 9: return 4104;
    case 126: return 142;
    default: Fail("a dump of no voice format");
  }
}

inline void ScanAndRead(std::span<const std::uint8_t> bytes) {
  std::size_t end_of_last = 0;
  std::size_t last_position = 0;
  opalwing::ForEachDump(bytes, [&](const opalwing::FoundDump& dump, std::size_t position) {
    if (position != last_position + 1) Fail("positions not counted from 1 in order");
    last_position = position;
    if (dump.offset < end_of_last) Fail("a dump before the end of the one before");
    if (dump.bytes.data() != bytes.data() + dump.offset || dump.offset + dump.bytes.size() > bytes.size()) {
      Fail("a dump outside the bytes");
    }
    end_of_last = dump.offset + dump.bytes.size();
    if (dump.bytes.size() < 4 || dump.bytes[0] != 0xF0 || dump.bytes[1] != 0x43 || dump.bytes[2] > 15 ||
        dump.bytes[3] != dump.format) {
      Fail("a dump that starts no Yamaha voice message");
    }
    if (dump.whole && (dump.bytes.size() != WholeBytes(dump.format) || dump.bytes.back() != 0xF7)) {
      Fail("a whole dump of the wrong length");
    }
    const opalwing::synthesis::VoiceDump voices = opalwing::synthesis::FindDumpVoices(dump);
    for (std::size_t v = 0; v < voices.VoiceCount(); ++v) {
      if (!opalwing::synthesis::ReadDumpVoice(voices, v)) Fail("a counted voice that cannot be read");
      const auto name = opalwing::synthesis::DumpVoiceName(voices, v);
      if (name.data() < dump.bytes.data() || name.data() + name.size() > dump.bytes.data() + dump.bytes.size()) {
        Fail("a voice name outside its dump");
      }
    }
  });
}

}  // namespace opalwing::fuzzing
