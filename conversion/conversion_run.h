// One conversion run: announce the file, read it once, check its SysEx envelope and
// hand it to the converter or lister for its format number.
#pragma once

#include "sysex/sysex_envelope.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conversion/translation/voice_changes.h"

namespace opalwing {

class DistinctVoices;

inline constexpr std::size_t kInputBufferBytes = kMostDumpBytes;   // the single read's limit
inline constexpr std::size_t kOutputBufferBytes = 0x4000;

// How a run ended. Each failure has been reported through OutputMessage already.
enum class ConversionEnding {
  kConverted,            // every output file written
  kListed,               // a DX7/DX9 dump, listed; nothing written
  kNoMemory,             // the work buffers could not be had
  kNotOpened,
  kNotRead,
  kNotYamahaSysex,       // the envelope was turned away
  kUnknownFormat,
  kTooShort,             // fewer bytes than the format's record needs
  kBadCombinedDump,      // a format 126 dump without its text or its inner voice
  kOutputNotNamed,       // no final path, or an output path past its bound
  kOutputNotWritten,     // an output file not created or not written whole
  kNoVoiceDump,          // every dump asked for, and the file holds none
};

// Full paths, as the output naming rule made them.
using WrittenFiles = std::vector<std::filesystem::path>;

// A 4-operator voice the run translated, and what its DX9 voice does not keep.
struct VoiceChangeList {
  std::size_t number = 0;  // the voice's place in the input, from 1
  std::string name;        // UTF-8, as the run reports it
  // Works out the entries, from a copy of the voice's record: a run over a library makes
  // thousands of these lists, and a front end may show only the few it is asked for.
  std::function<VoiceChanges()> describe;
  std::size_t dump = 0;    // with every dump converted, its dump's position, from 1; else 0
  bool cartridge = false;  // the DX7 cartridge's voice (translated by sound), not the DX9 one
  mutable std::optional<VoiceChanges> described = std::nullopt;

  // The entries, worked out when first asked for.
  const VoiceChanges& Changes() const {
    if (!described) described = describe ? describe() : VoiceChanges{};
    return *described;
  }
};
using VoiceChangeLists = std::vector<VoiceChangeList>;

// An output file the run could not write, and why, in the system's own code (errno;
// GetLastError on Windows): the run's messages say which file, a front end may say why.
struct OutputFailure {
  std::filesystem::path path;
  int cause = 0;
};

struct ConversionResult {
  ConversionEnding ending = ConversionEnding::kConverted;
  // The files written whole, in the order written; a failure part-way keeps those
  // written before it (and after it, where the run carries on).
  WrittenFiles written_files;
  // Whether every message read had the checksum of its data. Not looked at by the run,
  // which converts or lists the dump all the same; a front end may say so.
  bool checksums_match = true;
  // Asked for by ConversionOptions::describe_changes: every voice translated, in input
  // order, each once (a bank's voices 13-20 go into both DX9 banks). Empty otherwise.
  VoiceChangeLists voice_changes = {};
  // With every dump asked for: how many voice dumps the file held, and the positions
  // (from 1) of those converted.
  std::size_t dumps_found = 0;
  std::vector<std::size_t> dumps_converted = {};
  // Every output that failed, in the order tried.
  std::vector<OutputFailure> failed_outputs = {};

  bool Failed() const {
    return ending != ConversionEnding::kConverted && ending != ConversionEnding::kListed;
  }
};

// What a front end may ask of a run beyond the DX9 files. The defaults are the run as
// it always is, byte for byte.
struct ConversionOptions {
  // Each 4-operator bank also becomes one 32-voice DX7 bank (DX7_Base.syx and its
  // patch text), its voices in order under their own names; a single voice keeps its
  // own name too. For DX7-format instruments and emulators, which keep 32 voices.
  bool dx7_cartridge = false;
  // The DX9 banks and single voices are translated by sound within what a DX9 holds,
  // rather than through the DX9 tables, under the same names.
  bool closest_dx9 = false;
  // The result lists what each translated voice's DX9 voice does not keep. The run
  // writes and says the same with it as without it.
  bool describe_changes = false;
  // Every Yamaha voice dump in the file is found, whatever stands around it, and each
  // is converted or listed as a file of it alone would be, its outputs named after its
  // position (DX9_Base_d2_1.syx); a Standard MIDI File's SysEx is read likewise.
  bool every_dump = false;
  // With the DX7 cartridge: the voices the batch's cartridges already hold, owned by
  // whoever runs the batch. A cartridge then leaves out each voice held (the same apart
  // from its name), its other voices in slots 1 on; null leaves every voice in.
  DistinctVoices* distinct_cartridge_voices = nullptr;
};

// Runs one conversion of the file at path; every line goes to OutputMessage, which
// names the file as shown_name (the path itself when the caller has no other name).
ConversionResult ConvertFile(const std::filesystem::path& path);
ConversionResult ConvertFile(const std::filesystem::path& path,
                             const std::filesystem::path& shown_name,
                             const ConversionOptions& options = {});

}  // namespace opalwing
