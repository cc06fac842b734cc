#include "sysex/midi_file.h"

#include <algorithm>
#include <array>
#include <optional>

namespace opalwing {
namespace {

constexpr std::array<std::uint8_t, 4> kHeaderChunk{'M', 'T', 'h', 'd'};
constexpr std::array<std::uint8_t, 4> kTrackChunk{'M', 'T', 'r', 'k'};
constexpr std::size_t kChunkHeadBytes = 8;     // its type, then its length in 4 bytes
constexpr std::size_t kLeastHeaderBytes = 6;   // format, tracks, division
constexpr std::size_t kMostQuantityBytes = 4;  // a variable-length quantity: 28 bits at most

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// Reads the events of one track; what is met wrong ends it.
class TrackReader {
 public:
  TrackReader(std::span<const std::uint8_t> track, std::span<std::uint8_t> out, std::size_t& written)
      : track_(track), out_(out), written_(written) {}

  MidiFileProblem ReadAll() {
    while (at_ < track_.size()) {
      if (!ReadQuantity()) return MidiFileProblem::kEventPastTrack;   // the delta time
      if (at_ >= track_.size()) return MidiFileProblem::kEventPastTrack;
      const MidiFileProblem problem = ReadEvent();
      if (problem != MidiFileProblem::kNone) return problem;
    }
    return MidiFileProblem::kNone;
  }

 private:
  std::optional<std::size_t> ReadQuantity() {
    std::size_t value = 0;
    for (std::size_t i = 0; i < kMostQuantityBytes && at_ < track_.size(); ++i) {
      const std::uint8_t byte = track_[at_++];
      value = value << 7 | (byte & 0x7Fu);
      if (byte < 0x80) return value;
    }
    return std::nullopt;
  }

  // length bytes from here, or nothing when the track holds fewer.
  std::optional<std::span<const std::uint8_t>> Take(std::size_t length) {
    if (length > track_.size() - at_) return std::nullopt;
    const auto taken = track_.subspan(at_, length);
    at_ += length;
    return taken;
  }

  bool Write(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > out_.size() - written_) return false;
    std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(written_));
    written_ += bytes.size();
    return true;
  }

  // A SysEx event (F0: a message's start) or an F7 event (its continuation, or bytes
  // sent as they are): the bytes go out as they stand. Of one cut short by the end of
  // its track, the bytes there are, so that the dump shows as cut short.
  MidiFileProblem ReadSysex(std::uint8_t status) {
    running_status_ = 0;
    const std::optional<std::size_t> length = ReadQuantity();
    if (!length) return MidiFileProblem::kEventPastTrack;
    const std::size_t held = std::min(*length, track_.size() - at_);
    const std::array<std::uint8_t, 1> start{status};
    if ((status == 0xF0 && !Write(start)) || !Write(*Take(held))) return MidiFileProblem::kOutputFull;
    return held == *length ? MidiFileProblem::kNone : MidiFileProblem::kEventPastTrack;
  }

  MidiFileProblem ReadMeta() {
    running_status_ = 0;
    if (!Take(1)) return MidiFileProblem::kEventPastTrack;   // its type
    const std::optional<std::size_t> length = ReadQuantity();
    if (!length || !Take(*length)) return MidiFileProblem::kEventPastTrack;
    return MidiFileProblem::kNone;
  }

  MidiFileProblem ReadEvent() {
    std::uint8_t status = track_[at_];
    if (status < 0x80) {
      // Running status: the data of another message of the last channel status.
      if (running_status_ == 0) return MidiFileProblem::kRunningStatusFirst;
      status = running_status_;
    } else {
      ++at_;
    }
    if (status == 0xF0 || status == 0xF7) return ReadSysex(status);
    if (status == 0xFF) return ReadMeta();
    if (status >= 0xF0) return MidiFileProblem::kUndefinedStatus;
    running_status_ = status;
    const std::size_t data_bytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    return Take(data_bytes) ? MidiFileProblem::kNone : MidiFileProblem::kEventPastTrack;
  }

  std::span<const std::uint8_t> track_;
  std::span<std::uint8_t> out_;
  std::size_t& written_;
  std::size_t at_ = 0;
  std::uint8_t running_status_ = 0;   // 0: none
};

}  // namespace

const char* DescribeMidiFileProblem(MidiFileProblem problem) {
  switch (problem) {
    case MidiFileProblem::kNotMidiFile: return "its header chunk is not whole";
    case MidiFileProblem::kTrackPastEnd: return "its length runs past the end of the file";
    case MidiFileProblem::kRunningStatusFirst: return "running status with no status before it";
    case MidiFileProblem::kEventPastTrack: return "an event runs past the end of its track";
    case MidiFileProblem::kUndefinedStatus: return "a status byte that a MIDI file does not hold";
    case MidiFileProblem::kOutputFull: return "more SysEx than the file's size";
    case MidiFileProblem::kNone: break;
  }
  return "";
}

bool IsStandardMidiFile(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kHeaderChunk.size() && std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), bytes.begin());
}

MidiFileReading ReadMidiFileSysex(std::span<const std::uint8_t> file, std::span<std::uint8_t> sysex) {
  MidiFileReading reading;
  if (!IsStandardMidiFile(file) || file.size() < kChunkHeadBytes ||
      ReadBigEndian32(file.subspan(4)) < kLeastHeaderBytes ||
      ReadBigEndian32(file.subspan(4)) > file.size() - kChunkHeadBytes) {
    reading.problem = MidiFileProblem::kNotMidiFile;
    return reading;
  }
  auto note = [&reading](MidiFileProblem problem, std::size_t track) {
    if (reading.problem == MidiFileProblem::kNone && problem != MidiFileProblem::kNone) {
      reading.problem = problem;
      reading.problem_track = track;
    }
  };
  // Chunks follow one another; those of other types are passed over.
  std::size_t at = kChunkHeadBytes + ReadBigEndian32(file.subspan(4));
  while (file.size() - at >= kChunkHeadBytes) {
    const auto head = file.subspan(at, kChunkHeadBytes);
    const std::size_t length = ReadBigEndian32(head.subspan(4));
    const std::size_t body = at + kChunkHeadBytes;
    const std::size_t held = std::min(length, file.size() - body);
    const bool track = std::equal(kTrackChunk.begin(), kTrackChunk.end(), head.begin());
    if (track) ++reading.tracks;
    if (held < length) note(MidiFileProblem::kTrackPastEnd, reading.tracks);
    if (track) {
      note(TrackReader(file.subspan(body, held), sysex, reading.sysex_bytes).ReadAll(), reading.tracks);
      if (reading.problem == MidiFileProblem::kOutputFull) return reading;
    }
    at = body + held;
  }
  return reading;
}

}  // namespace opalwing
