// The Standard MIDI File reader over any bytes, in a heap copy of exactly their length,
// writing into a buffer of the file's size: it never needs more, never writes past it,
// has words for every problem, and its SysEx is then scanned with the checks of
// scan_checks.h. Seeds: made MIDI files (split SysEx, two tracks, a cut track).
#include <cstring>
#include <memory>

#include "fuzz/scan_checks.h"
#include "sysex/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using opalwing::fuzzing::Fail;
  const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
  std::memcpy(copy.get(), data, size);
  const std::unique_ptr<std::uint8_t[]> sysex(new std::uint8_t[size]);
  const opalwing::MidiFileReading reading = opalwing::ReadMidiFileSysex(
      std::span<const std::uint8_t>(copy.get(), size), std::span<std::uint8_t>(sysex.get(), size));
  if (reading.problem == opalwing::MidiFileProblem::kOutputFull) Fail("more SysEx than the file's size");
  if (reading.sysex_bytes > size) Fail("SysEx past its buffer");
  if (reading.problem != opalwing::MidiFileProblem::kNone &&
      std::strlen(opalwing::DescribeMidiFileProblem(reading.problem)) == 0) {
    Fail("no words for a problem");
  }
  opalwing::fuzzing::ScanAndRead(std::span<const std::uint8_t>(sysex.get(), reading.sysex_bytes));
  return 0;
}
