// Every voice dump of a file converted or listed: the run asked for every dump reads
// up to a scan's limit, takes a Standard MIDI File's SysEx, and hands each dump the
// scan finds to the dispatch that the first message of a file gets by default.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "conversion/voice_conversions.h"
#include "reporting/message_format.h"
#include "reporting/message_sink.h"
#include "sysex/dump_scan.h"
#include "sysex/midi_file.h"
#include "sysex/sysex_checksum.h"

namespace opalwing {
namespace {

// The bytes to scan: the file's own, or a MIDI file's SysEx in sysex (which must hold
// as many bytes as the file). Says what it read.
std::span<const std::uint8_t> BytesToScan(std::span<const std::uint8_t> data, std::span<std::uint8_t> sysex) {
  if (!IsStandardMidiFile(data)) return data;
  const MidiFileReading reading = ReadMidiFileSysex(data, sysex);
  OutputMessage(FormatBoundedMessage("Standard MIDI File: %d tracks, %d bytes of SysEx\r\n",
                                     static_cast<int>(reading.tracks), static_cast<int>(reading.sysex_bytes)));
  if (reading.problem != MidiFileProblem::kNone) {
    OutputMessage(FormatBoundedMessage("**** MIDI file track %d: %s; it is read no further\r\n",
                                       static_cast<int>(reading.problem_track),
                                       DescribeMidiFileProblem(reading.problem)));
  }
  return sysex.first(reading.sysex_bytes);
}

std::size_t WholeDumpBytes(const FoundDump& dump) {
  const std::optional<DumpShape> shape = ShapeOfFormat(dump.format);
  return shape ? shape->MessageBytes() : kTx81zCombinedDumpBytes;
}

ConversionEnding ConvertOneDump(const platform::InputFile& input, const FoundDump& dump, std::size_t position,
                                const RunOutputs& outputs) {
  OutputMessage(FormatBoundedMessage("\r\nDump %d, at byte %d of the file\r\n", static_cast<int>(position),
                                     static_cast<int>(dump.offset)));
  if (!dump.whole) {
    OutputMessage(FormatBoundedMessage(
        "**** Dump %d is not whole (%d bytes where its format holds %d); nothing is written for it\r\n",
        static_cast<int>(position), static_cast<int>(dump.bytes.size()), static_cast<int>(WholeDumpBytes(dump))));
    return ConversionEnding::kTooShort;
  }
  RunOutputs dump_outputs = outputs;
  dump_outputs.dump_position = position;
  return DispatchDump(input, dump.bytes, dump_outputs);
}

using Positions = std::vector<std::size_t>;   // rising

// "1-3, 5": runs of positions in a row written as their ends, so that a file of a
// thousand dumps still sums up in a line.
std::string Runs(const Positions& positions) {
  std::string text;
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t last = i;
    while (last + 1 < positions.size() && positions[last + 1] == positions[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(positions[i]);
    if (last > i) text += (last == i + 1 ? ", " : "-") + std::to_string(positions[last]);
    i = last + 1;
  }
  return text;
}

struct DumpOutcomes {
  Positions converted;
  Positions listed;
  Positions failed;
};

void SaySummary(std::size_t dumps, const DumpOutcomes& outcomes) {
  std::string summary = "File held " + std::to_string(dumps) + (dumps == 1 ? " voice dump" : " voice dumps");
  if (!outcomes.converted.empty()) summary += "; converted: " + Runs(outcomes.converted);
  if (!outcomes.listed.empty()) summary += "; listed: " + Runs(outcomes.listed);
  if (!outcomes.failed.empty()) summary += "; not converted: " + Runs(outcomes.failed);
  OutputMessage(FormatBoundedMessage("\r\n%s\r\n", summary.c_str()));
}

}  // namespace

ConversionEnding ConvertEveryDump(const platform::InputFile& input, std::span<const std::uint8_t> data,
                                  const RunOutputs& outputs, ConversionResult& result) {
  if (data.size() > kMostScannedBytes) {
    OutputMessage(FormatBoundedMessage("**** The file is longer than %d bytes; only its first %d are read\r\n",
                                       static_cast<int>(kMostScannedBytes), static_cast<int>(kMostScannedBytes)));
    data = data.first(kMostScannedBytes);
  }
  // A MIDI file's SysEx is never longer than the file.
  const std::unique_ptr<std::uint8_t[]> sysex(new (std::nothrow) std::uint8_t[IsStandardMidiFile(data) ? data.size() : 0]);
  if (!sysex) {
    OutputMessage("*** Unable to allocate input buffer\r\n");
    return ConversionEnding::kNoMemory;
  }
  const std::span<const std::uint8_t> bytes =
      BytesToScan(data, std::span<std::uint8_t>(sysex.get(), IsStandardMidiFile(data) ? data.size() : 0));
  result.checksums_match = EveryChecksumMatches(bytes);
  DumpOutcomes outcomes;
  ConversionEnding ending = ConversionEnding::kListed;
  const bool more = ForEachDump(bytes, [&](const FoundDump& dump, std::size_t position) {
    const std::size_t lists_before = outputs.voice_changes.size();
    const ConversionEnding dump_ending = ConvertOneDump(input, dump, position, outputs);
    // A voice's place is counted within its dump, which the list names.
    for (std::size_t i = lists_before; i < outputs.voice_changes.size(); ++i) outputs.voice_changes[i].dump = position;
    ++result.dumps_found;
    if (dump_ending == ConversionEnding::kConverted) {
      result.dumps_converted.push_back(position);
      outcomes.converted.push_back(position);
    } else if (dump_ending == ConversionEnding::kListed) {
      outcomes.listed.push_back(position);
    } else {
      outcomes.failed.push_back(position);
    }
    // The first failure tells how the run ended; else a conversion, else a listing.
    const bool failed_before = ending != ConversionEnding::kListed && ending != ConversionEnding::kConverted;
    if (!failed_before && dump_ending != ConversionEnding::kListed) ending = dump_ending;
  });
  if (more) {
    OutputMessage(FormatBoundedMessage("**** The file holds more than %d voice dumps; only the first %d are read\r\n",
                                       static_cast<int>(kMostDumpsAFile), static_cast<int>(kMostDumpsAFile)));
  }
  if (result.dumps_found == 0) {
    OutputMessage("**** No Yamaha voice dump found in the file\r\n");
    return ConversionEnding::kNoVoiceDump;
  }
  SaySummary(result.dumps_found, outcomes);
  return ending;
}

}  // namespace opalwing
