// opalwing-render: a voice of a DX7/DX9 or 4-operator dump played and written to a WAV file, so that
// it can be heard before it is sent to the instrument.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/render_options.h"
#include "cli/standard_streams.h"
#include "cli/wav_encoding.h"
#include "conversion/conversion_run.h"
#include "conversion/translation/sound_translation.h"
#include "conversion/translation/translate_voice.h"
#include "synthesis/voice_patch.h"
#include "voices/dx7_reading.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "synthesis/voice_dump.h"
#include "synthesis/synthesizer.h"
#include "sysex/dump_scan.h"
#include "sysex/midi_file.h"
#include "sysex/voice_name.h"

namespace {

using opalwing::RenderOptions;
namespace synthesis = opalwing::synthesis;
namespace platform = opalwing::platform;

constexpr int kExitWritten = 0;
constexpr int kExitFailure = 1;
constexpr double kLongestReleaseSeconds = 5.0;

int Fail(const opalwing::MessageText& line) {
  opalwing::WriteText(stderr, "opalwing-render: " + line + "\n");
  return kExitFailure;
}

// The path between quotes, an outside part of the message it goes into.
opalwing::MessageText Quoted(const std::filesystem::path& path) {
  return opalwing::MessageText("'", opalwing::Outside{platform::PathToUtf8(path)}, "'");
}

const char* DescribeProblem(synthesis::DumpProblem problem) {
  using enum synthesis::DumpProblem;
  switch (problem) {
    case kNotSysex: return "is not a SysEx file";
    case kNotYamaha: return "is not a Yamaha SysEx file";
    case kBadChannel: return "has an invalid MIDI channel";
    case kUnknownFormat: return "is not a voice dump";
    case kTooShort: return "is too short to hold a whole voice";
    case kBadCombinedDump: return "is not a whole TX81Z voice dump";
    case kCutShort: return "is cut short before its F7";
    case kNone: break;
  }
  return "";
}

// The dumps of a file, in order; at most kMostDumpsAFile.
using FileDumps = std::vector<synthesis::VoiceDump>;

// "dump 2, " where the file holds several dumps; nothing where it holds one.
std::string DumpTag(const FileDumps& dumps, std::size_t position) {
  return dumps.size() > 1 ? "dump " + std::to_string(position) + ", " : std::string();
}

// The file, and the dump where it holds several: "'In.syx' dump 2".
opalwing::MessageText DumpName(const std::filesystem::path& input, const FileDumps& dumps, std::size_t position) {
  return Quoted(input) + (dumps.size() > 1 ? " dump " + std::to_string(position) : std::string());
}

// What was wrong with a dump that is played all the same, on standard error.
void ReportDumpNotes(const std::filesystem::path& input, const synthesis::VoiceDump& dump, const std::string& tag) {
  for (std::uint8_t bit = 1; bit != 0 && bit <= synthesis::kAllDumpNotes; bit = static_cast<std::uint8_t>(bit << 1)) {
    const auto note = static_cast<synthesis::DumpNote>(bit);
    if (dump.Has(note)) {
      opalwing::WriteText(stderr, "opalwing-render: " + Quoted(input) + ": " + tag + synthesis::DescribeDumpNote(note) +
                                      "\n");
    }
  }
}

// The note held for the set time, then released and rendered until silent, and one
// block of silence after.
std::vector<float> RenderVoice(const synthesis::Patch& patch, const RenderOptions& options) {
  // The options allow only rates the engine plays at.
  synthesis::Synthesizer synth = *synthesis::Synthesizer::Create(options.rate);
  synth.SetPatch(patch);
  synth.PitchBend(options.bend);
  synth.ControlChange(synthesis::kModulationWheelController, options.wheel);
  if (options.breath >= 0) synth.ControlChange(synthesis::kBreathController, options.breath);
  synth.ChannelPressure(options.pressure);
  if (options.sustain) synth.ControlChange(synthesis::kSustainController, 127);
  synth.NoteOn(options.note, options.velocity);
  std::vector<float> samples(static_cast<std::size_t>(options.seconds * options.rate));
  synth.Render(samples);
  synth.NoteOff(options.note);
  const auto longest_tail = static_cast<std::size_t>(kLongestReleaseSeconds * options.rate);
  std::size_t tail = 0;
  while (!synth.Silent() && tail < longest_tail) {
    const std::size_t chunk = std::min(synthesis::kBlockSamples, longest_tail - tail);
    samples.resize(samples.size() + chunk);
    synth.Render(std::span<float>(samples).last(chunk));
    tail += chunk;
  }
  // One block of the silence that follows, so that the file ends on it.
  if (synth.Silent()) {
    samples.resize(samples.size() + synthesis::kBlockSamples);
    synth.Render(std::span<float>(samples).last(synthesis::kBlockSamples));
  }
  return samples;
}

// OUT.wav becomes OUT_07.wav for voice 7 of the first dump, OUT_d2_07.wav of the second.
std::filesystem::path NumberedOutput(const std::filesystem::path& output, std::size_t dump, int voice) {
  char number[48];
  if (dump > 1) {
    std::snprintf(number, sizeof number, "_d%zu_%02d", dump, voice);
  } else {
    std::snprintf(number, sizeof number, "_%02d", voice);
  }
  std::filesystem::path numbered = output;
  numbered.replace_filename(output.stem().native() +
                            std::filesystem::path(number).native() + output.extension().native());
  return numbered;
}

// The WAV to standard output, byte for byte (on Windows, with no CR put before each LF).
bool WriteStandardOutput(std::span<const std::uint8_t> bytes) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

// Where the user's OUT goes: "-" is standard output; a name is looked at as theirs.
platform::NamedOutput ResolveOutput(const std::filesystem::path& output) {
  if (output == "-") return platform::NamedOutput{platform::NamedOutputKind::kStandardOutput, output};
  return platform::ResolveNamedOutput(output);
}

// What the write said, or nothing when the WAV reached its place.
std::optional<opalwing::MessageText> WriteWav(const std::filesystem::path& output, std::span<const std::uint8_t> wav,
                                    const platform::InputFile& input) {
  const platform::NamedOutput resolved = ResolveOutput(output);
  switch (resolved.kind) {
    case platform::NamedOutputKind::kStandardOutput:
      if (WriteStandardOutput(wav)) return std::nullopt;
      return opalwing::MessageText("cannot write standard output");
    case platform::NamedOutputKind::kStream:
      if (platform::WriteToStream(resolved.path, wav)) return std::nullopt;
      break;
    case platform::NamedOutputKind::kWholeFile: {
      int cause = 0;
      if (platform::WriteWholeFile(resolved.path, wav, input, cause) == platform::WholeFileWrite::kWritten) {
        return std::nullopt;
      }
      if (cause != 0) return "cannot write " + Quoted(output) + ": " + platform::DescribeSystemError(cause);
      break;
    }
    case platform::NamedOutputKind::kRefused:
      return "cannot write " + Quoted(output) + ": not a regular file, a pipe or a terminal";
  }
  return "cannot write " + Quoted(output);
}

// A 4-operator voice as the DX7 voice that options.as asks for; any other voice as it is.
synthesis::Patch PatchToPlay(const synthesis::VoiceDump& dump, std::size_t index, const RenderOptions& options) {
  if (options.as == opalwing::RenderedAs::kOriginal || !dump.FourOperator()) return *synthesis::ReadDumpVoice(dump, index);
  const opalwing::voices::FourOperatorVoice voice = *synthesis::ReadDumpFourOperatorVoice(dump, index);
  std::array<std::uint8_t, opalwing::kDx7BankVoiceBytes> dx9{};
  switch (options.as) {
    case opalwing::RenderedAs::kDx9:
      opalwing::TranslateVoice(voice, static_cast<unsigned>(index + 1), opalwing::Dx7BankRecord(dx9));
      return synthesis::MakeDx7Patch(opalwing::voices::ReadDx7BankVoice(dx9));
    case opalwing::RenderedAs::kClosestDx9:
      return synthesis::MakeDx7Patch(opalwing::TranslateBySound(voice, opalwing::SoundTarget::kDx9).voice);
    default:
      return synthesis::MakeDx7Patch(opalwing::TranslateBySound(voice).voice);
  }
}

bool WriteVoice(const synthesis::VoiceDump& dump, const std::string& tag, int voice,
                const std::filesystem::path& output, const RenderOptions& options, const platform::InputFile& input) {
  const auto index = static_cast<std::size_t>(voice - 1);
  const std::vector<float> samples = RenderVoice(PatchToPlay(dump, index, options), options);
  const std::vector<std::uint8_t> wav =
      opalwing::EncodeWav(samples, static_cast<std::uint32_t>(options.rate), options.format);
  if (const std::optional<opalwing::MessageText> failure = WriteWav(output, wav, input)) {
    Fail(*failure);
    return false;
  }
  const std::string name = platform::Latin1ToUtf8(opalwing::ReadVoiceName(synthesis::DumpVoiceName(dump, index)));
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f s\n", static_cast<double>(samples.size()) / options.rate);
  // Where standard output carries the WAV, the line that tells of it goes beside it.
  const bool wav_on_stdout = ResolveOutput(output).kind == platform::NamedOutputKind::kStandardOutput;
  opalwing::WriteText(wav_on_stdout ? stderr : stdout,
                      opalwing::MessageText(opalwing::Outside{platform::PathToUtf8(output)}, ": ", tag, "voice ",
                                            std::to_string(voice), " '", opalwing::Outside{name}, "', ", seconds));
  return true;
}

// Every dump the scan finds in bytes, a MIDI file's SysEx read first; what was wrong
// with the file beside its dumps goes to standard error.
FileDumps FindFileDumps(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& sysex,
                        const std::filesystem::path& input) {
  const opalwing::MessageText where = "opalwing-render: " + Quoted(input) + ": ";
  if (bytes.size() > opalwing::kMostScannedBytes) {
    opalwing::WriteText(stderr, where + "only the first " + std::to_string(opalwing::kMostScannedBytes) + " bytes are read\n");
    bytes = bytes.first(opalwing::kMostScannedBytes);
  }
  if (opalwing::IsStandardMidiFile(bytes)) {
    sysex.resize(bytes.size());
    const opalwing::MidiFileReading reading = opalwing::ReadMidiFileSysex(bytes, sysex);
    if (reading.problem != opalwing::MidiFileProblem::kNone) {
      opalwing::WriteText(stderr, where + "MIDI file track " + std::to_string(reading.problem_track) + ": " +
                                      opalwing::DescribeMidiFileProblem(reading.problem) + "; it is read no further\n");
    }
    sysex.resize(reading.sysex_bytes);
    bytes = sysex;
  }
  FileDumps dumps;
  const bool more = opalwing::ForEachDump(bytes, [&](const opalwing::FoundDump& dump, std::size_t) {
    dumps.push_back(synthesis::FindDumpVoices(dump));
  });
  if (more) {
    opalwing::WriteText(stderr, where + "only the first " + std::to_string(opalwing::kMostDumpsAFile) + " dumps are read\n");
  }
  // With none found, the file is judged as one dump, to say what it is not.
  if (dumps.empty()) dumps.push_back(synthesis::FindDumpVoices(bytes));
  return dumps;
}

// Every voice of the dump at position, each to its numbered file; a dump that cannot
// be played is said.
bool WriteEveryVoice(const FileDumps& dumps, std::size_t position, const RenderOptions& options,
                     const platform::InputFile& input) {
  const synthesis::VoiceDump& dump = dumps[position - 1];
  if (dump.problem != synthesis::DumpProblem::kNone) {
    Fail(DumpName(options.input, dumps, position) + " " + DescribeProblem(dump.problem));
    return false;
  }
  const std::string tag = DumpTag(dumps, position);
  bool all_written = true;
  for (int voice = 1; voice <= static_cast<int>(dump.VoiceCount()); ++voice) {
    all_written = WriteVoice(dump, tag, voice, NumberedOutput(options.output, position, voice), options, input) &&
                  all_written;
  }
  return all_written;
}

int Render(const RenderOptions& options) {
  const std::optional<platform::InputFile> input = platform::OpenInputFile(options.input);
  if (!input) return Fail("cannot open " + Quoted(options.input));
  const std::size_t buffer_bytes = opalwing::kMostScannedBytes + 1;   // one more shows a longer file
  auto buffer = std::make_unique<std::uint8_t[]>(buffer_bytes);
  const platform::ReadResult read = platform::ReadInputFile(*input, std::span<std::uint8_t>(buffer.get(), buffer_bytes));
  if (!read.ok) return Fail("cannot read " + Quoted(options.input) + ": " + std::strerror(read.error_code));
  // The bytes read, in a buffer of exactly their length, so that no reader can take
  // what lies behind them.
  const std::vector<std::uint8_t> bytes(buffer.get(), buffer.get() + read.count);
  buffer.reset();
  std::vector<std::uint8_t> sysex;
  const FileDumps dumps = FindFileDumps(bytes, sysex, options.input);
  if (options.dump > static_cast<int>(dumps.size())) {
    return Fail(Quoted(options.input) + " holds " + std::to_string(dumps.size()) +
                (dumps.size() == 1 ? " dump" : " dumps") + "; there is no dump " + std::to_string(options.dump));
  }
  // What is wrong with each dump played, beside it.
  for (std::size_t d = 0; d < dumps.size(); ++d) {
    const bool played = options.all ? options.dump == 0 || options.dump == static_cast<int>(d + 1)
                                    : d + 1 == static_cast<std::size_t>(std::max(options.dump, 1));
    if (played && dumps[d].problem == synthesis::DumpProblem::kNone) {
      ReportDumpNotes(options.input, dumps[d], DumpTag(dumps, d + 1));
    }
  }
  if (options.all) {
    // Every voice that can be written is, as a conversion batch goes on past a failure.
    bool all_written = true;
    for (std::size_t position = 1; position <= dumps.size(); ++position) {
      if (options.dump != 0 && position != static_cast<std::size_t>(options.dump)) continue;
      all_written = WriteEveryVoice(dumps, position, options, *input) && all_written;
    }
    return all_written ? kExitWritten : kExitFailure;
  }
  const std::size_t position = options.dump == 0 ? 1 : static_cast<std::size_t>(options.dump);
  const synthesis::VoiceDump& dump = dumps[position - 1];
  if (dump.problem != synthesis::DumpProblem::kNone) {
    return Fail(DumpName(options.input, dumps, position) + " " + DescribeProblem(dump.problem));
  }
  const int voices = static_cast<int>(dump.VoiceCount());
  if (options.voice < 1 || options.voice > voices) {
    return Fail(DumpName(options.input, dumps, position) + " holds " + std::to_string(voices) +
                (voices == 1 ? " voice" : " voices") + "; there is no voice " + std::to_string(options.voice));
  }
  return WriteVoice(dump, DumpTag(dumps, position), options.voice, options.output, options, *input) ? kExitWritten : kExitFailure;
}

template <typename Char>
int RunRender(int argc, Char** argv) {
  std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
  const opalwing::ParsedCommandLine parsed = opalwing::ParseRenderCommandLine(arguments);
  if (!parsed.options) {
    if (!parsed.error.Empty()) {
      opalwing::WriteText(stderr, parsed.error + "\n");
      std::fputs(opalwing::kRenderUsage, stderr);
    }
    return parsed.exit_code;
  }
  return Render(*parsed.options);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  platform::ReserveStandardDescriptors();
  return opalwing::FinishStandardOutput("opalwing-render", RunRender(argc, argv));
}
#else
int main(int argc, char** argv) {
  platform::ReserveStandardDescriptors();
  return opalwing::FinishStandardOutput("opalwing-render", RunRender(argc, argv));
}
#endif
