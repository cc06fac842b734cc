// The SysEx of a Standard MIDI File (format 0, 1 or 2): every track's SysEx events in
// file order, an event split over several (F0, then F7 continuations) joined again, as
// the bytes a .syx file of them would hold. Every other event is passed over. A small
// reader of our own, with no allocation: it writes into the caller's buffer, and
// never more than the file's own size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace opalwing {

enum class MidiFileProblem : std::uint8_t {
  kNone,
  kNotMidiFile,        // no MThd chunk of at least 6 bytes first
  kTrackPastEnd,       // a chunk's length runs past the end of the file: read to the end
  kRunningStatusFirst, // a data byte where a track has had no channel status yet
  kEventPastTrack,     // an event (a meta event, a SysEx) longer than what is left of its track
  kUndefinedStatus,    // a status byte a MIDI file does not hold (F1-F6, F8-FE)
  kOutputFull,         // more SysEx than the buffer given holds
};

struct MidiFileReading {
  MidiFileProblem problem = MidiFileProblem::kNone;   // the first one met
  std::size_t problem_track = 0;   // the track it was met in, from 1 (0: the header)
  std::size_t tracks = 0;          // MTrk chunks read
  std::size_t sysex_bytes = 0;     // written to the buffer from its start
};

// What went wrong, as words after "MIDI file track N: ".
const char* DescribeMidiFileProblem(MidiFileProblem problem);

// Whether bytes begin as a Standard MIDI File does ("MThd").
bool IsStandardMidiFile(std::span<const std::uint8_t> bytes);

// A track whose event cannot be read is read no further; the next track is read all
// the same, so that whole dumps around a broken one are kept.
MidiFileReading ReadMidiFileSysex(std::span<const std::uint8_t> file, std::span<std::uint8_t> sysex);

}  // namespace opalwing
