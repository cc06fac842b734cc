// The scan finds every voice dump of a file whatever stands around it, and tells a
// whole dump from one cut short; the MIDI file reader gives the SysEx of every track
// as a .syx file of it would hold it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sysex/dump_scan.h"
#include "sysex/midi_file.h"
#include "tests/support/dx7_voice_builders.h"
#include "tests/support/sysex_builders.h"

namespace opalwing {
namespace {

using testing::Bytes;
using testing::Joined;

// Feeds built byte streams to the dump scan and the MIDI file reader and compares the results with
// tables of expected values. Scan turns the scan's callbacks into a list of plain Found values,
// and ReadSysex lends the reader a buffer and trims it afterwards, so one EXPECT_EQ settles a
// table row. The offsets and lengths in the rows follow from the sizes of the built messages, so a
// builder that changes its size shifts them.
struct Found {
  std::size_t offset;
  std::size_t bytes;
  int format;
  bool whole;
  // Compares all four fields and lets EXPECT_EQ match whole vectors, so a wrong offset fails even
  // where format and size agree.
  bool operator==(const Found&) const = default;
};

// Lists the dumps in the order of the callbacks. The size is what the file really holds of a dump:
// a 4104-byte bank cut at 2000 is listed with 2000 bytes and whole false.
std::vector<Found> Scan(const Bytes& file) {
  std::vector<Found> found;
  ForEachDump(file, [&](const FoundDump& dump, std::size_t) {
    found.push_back({dump.offset, dump.bytes.size(), dump.format, dump.whole});
  });
  return found;
}

struct ScanCase {
  const char* name;
  Bytes file;
  std::vector<Found> dumps;
};

TEST(DumpScan, EveryDumpIsFoundWhateverStandsAroundIt) {
  const Bytes bank = testing::MakeBankMessage();                  // 4104 bytes
  const Bytes single = testing::MakeSingleVoiceMessage("ONE");    // 101
  const Bytes dx7_bank = testing::MakeDx7BankMessage();           // 4104
  // The first 41 bytes are the additional block's message and the other 101 a single voice; two
  // cases below cut at 41 to part them.
  const Bytes combined = testing::MakeCombinedDump(std::array<std::uint8_t, kAdditionalBlockBytes>{}, "TX");  // 142
  const Bytes performance = testing::MakeTx81zPerformanceMessage();   // 128
  // Its format byte 0x7E is 126, the number a combined dump is reported under, and its byte count
  // is 10, so the format byte alone cannot make it a dump.
  const Bytes system{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x0A, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'S', '0', 0x00, 0xF7};
  const Bytes foreign = testing::MakeForeignMessage(300);
  const Bytes parameter_change{0xF0, 0x43, 0x10, 0x12, 0x05, 0x40, 0xF7};   // channel byte 1n: no dump
  Bytes cut_bank(bank.begin(), bank.begin() + 2000);   // no F7: the next message begins
  // An offset is the sum of the lengths before it: with junk between, 3 + 101 + 3 = 107. A bare
  // voice frame after the additional block is counted into the cut dump, 41 + 5 = 46 bytes, while
  // another maker's message is not, which leaves 41.
  for (const ScanCase& c : {
           ScanCase{"a bank, then a performance and a system message", Joined({bank, performance, system}),
                    {{0, 4104, 4, true}}},
           ScanCase{"two banks and a single voice", Joined({bank, bank, single}),
                    {{0, 4104, 4, true}, {4104, 4104, 4, true}, {8208, 101, 3, true}}},
           ScanCase{"a DX7 bank after another maker's message", Joined({foreign, dx7_bank}), {{300, 4104, 9, true}}},
           ScanCase{"junk between messages", Joined({Bytes{0x00, 0x12, 0xFE}, single, Bytes{0x7F, 0xF7, 0x43}, combined,
                                                     parameter_change, Bytes{0xF0}}),
                    {{3, 101, 3, true}, {107, 142, 126, true}}},
           ScanCase{"a bank cut short before a single voice", Joined({cut_bank, single}),
                    {{0, 2000, 4, false}, {2000, 101, 3, true}}},
           ScanCase{"a bank cut short at the end of the file", cut_bank, {{0, 2000, 4, false}}},
           ScanCase{"a TX81Z additional block and a bare voice frame",
                    Joined({Bytes(combined.begin(), combined.begin() + 41), Bytes{0xF0, 0x43, 0x00, 0x03, 0xF7}}),
                    {{0, 46, 126, false}}},
           ScanCase{"a TX81Z additional block with no voice after it",
                    Joined({Bytes(combined.begin(), combined.begin() + 41), foreign}), {{0, 41, 126, false}}},
           ScanCase{"nothing but other messages", Joined({foreign, performance, parameter_change}), {}},
           ScanCase{"empty", Bytes{}, {}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.file), c.dumps);
  }
}

TEST(DumpScan, AFileOfThousandsOfDumpsGivesTheFirst1024AndSaysThereWereMore) {
  const Bytes single = testing::MakeSingleVoiceMessage("TINY");
  Bytes file;
  for (int i = 0; i < 3000; ++i) file.insert(file.end(), single.begin(), single.end());
  std::size_t last = 0;
  // The return value tells whether dumps were left over. Each call overwrites last, so it ends as
  // the position of the final dump given, counted from 1.
  EXPECT_TRUE(ForEachDump(file, [&](const FoundDump&, std::size_t position) { last = position; }));
  EXPECT_EQ(last, 1024u);
  // Exactly 1024 messages, 103424 bytes: reaching the limit with nothing left over must not be
  // reported as more.
  Bytes exactly(file.begin(), file.begin() + 1024 * 101);
  EXPECT_FALSE(ForEachDump(exactly, [](const FoundDump&, std::size_t) {}));
}

Bytes ReadSysex(const Bytes& file, MidiFileReading& reading) {
  // The reader writes into a buffer as long as the whole file and reports how much it used. The
  // resize has to follow the read, since it relies on that count to drop the unused tail.
  Bytes out(file.size());
  reading = ReadMidiFileSysex(file, out);
  out.resize(reading.sysex_bytes);
  return out;
}

TEST(MidiFile, TheSysexOfEveryTrackIsReadAsASyxFileHoldsIt) {
  const Bytes bank = testing::MakeBankMessage();
  const Bytes single = testing::MakeSingleVoiceMessage("ONE");
  // Notes with running status and a tempo meta event around the SysEx.
  const Bytes notes{0x00, 0x90, 0x3C, 0x64, 0x60, 0x3E, 0x64, 0x00, 0xC0, 0x05, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  struct MidiCase {
    const char* name;
    Bytes file;
    Bytes sysex;
    // Counts the tracks without SysEx too: the last case expects 3, though only two of them hold a
    // dump.
    std::size_t tracks;
  };
  // The number given to MidiSysexEvents is the most data bytes per event. After its F0 a bank has
  // 4103 bytes: one event at 10000, but 17 at 256, as 16 * 256 = 4096 leaves 7.
  for (const MidiCase& c : {
           MidiCase{"format 0, one event", testing::MakeMidiFile(0, {testing::MidiSysexEvents(bank, 10000)}), bank, 1},
           MidiCase{"format 0, split into F7 continuations",
                    testing::MakeMidiFile(0, {Joined({notes, testing::MidiSysexEvents(bank, 256), notes})}), bank, 1},
           MidiCase{"format 1, a dump in each of two tracks",
                    testing::MakeMidiFile(1, {notes, testing::MidiSysexEvents(bank, 1000),
                                              Joined({notes, testing::MidiSysexEvents(single, 7)})}),
                    Joined({bank, single}), 3},
       }) {
    SCOPED_TRACE(c.name);
    MidiFileReading reading;
    // Has to come before the checks below, because this call fills in reading.
    EXPECT_EQ(ReadSysex(c.file, reading), c.sysex);
    EXPECT_EQ(reading.problem, MidiFileProblem::kNone);
    EXPECT_EQ(reading.tracks, c.tracks);
  }
}

// A problem does not end the reading: with track 2 of 3 broken, the dumps of tracks 1 and 3 both
// come out.
TEST(MidiFile, ABrokenTrackIsSaidAndTheTracksAroundItAreRead) {
  const Bytes bank = testing::MakeBankMessage();
  const Bytes single = testing::MakeSingleVoiceMessage("ONE");
  const Bytes running_first{0x00, 0x3C, 0x64};
  // The length is seven bits a byte, high first: 3 * 16384 + 127 * 128 + 127 = 65535.
  const Bytes long_meta{0x00, 0xFF, 0x01, 0x83, 0xFF, 0x7F, 'a'};   // a text said to be 65535 bytes long
  const Bytes undefined{0x00, 0xF4};
  // The end-of-track event (4 bytes), the continuation (106) and 190 bytes of the first
  // event's data cut off.
  Bytes cut_dump = testing::MakeMidiFile(0, {testing::MidiSysexEvents(bank, 4000)});
  // 300 = 4 + 106 + 190. The continuation is 106 bytes because 103 of the bank's 4103 are left
  // after the first event, behind a delta time, F7 and a length byte.
  cut_dump.resize(cut_dump.size() - 300);
  struct BrokenCase {
    const char* name;
    Bytes file;
    MidiFileProblem problem;
    // Counted from 1; 0 when the file is refused before any track is reached.
    std::size_t track;
    Bytes sysex;
  };
  for (const BrokenCase& c : {
           BrokenCase{"running status before any status",
                      testing::MakeMidiFile(1, {testing::MidiSysexEvents(bank, 500), running_first,
                                                testing::MidiSysexEvents(single, 500)}),
                      MidiFileProblem::kRunningStatusFirst, 2, Joined({bank, single})},
           BrokenCase{"a meta event longer than the file",
                      testing::MakeMidiFile(1, {testing::MidiSysexEvents(single, 500), long_meta}),
                      MidiFileProblem::kEventPastTrack, 2, single},
           BrokenCase{"a status byte no MIDI file holds",
                      testing::MakeMidiFile(1, {undefined, testing::MidiSysexEvents(single, 500)}),
                      MidiFileProblem::kUndefinedStatus, 1, single},
           BrokenCase{"a track length past the end of the file",
                      testing::MakeMidiFile(0, {testing::MidiSysexEvents(single, 50)}, 100000),
                      MidiFileProblem::kTrackPastEnd, 1, single},
           BrokenCase{"a dump cut short by the end of the file", cut_dump, MidiFileProblem::kTrackPastEnd, 1,
                      Bytes(bank.begin(), bank.begin() + 3811)},   // F0 and 4000 - 190 data bytes
           BrokenCase{"no MIDI file", bank, MidiFileProblem::kNotMidiFile, 0, {}},
           BrokenCase{"a header chunk cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}, MidiFileProblem::kNotMidiFile,
                      0, {}},
       }) {
    SCOPED_TRACE(c.name);
    MidiFileReading reading;
    EXPECT_EQ(ReadSysex(c.file, reading), c.sysex);
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_EQ(reading.problem_track, c.track);
  }
}

}  // namespace
}  // namespace opalwing
