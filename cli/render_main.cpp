// opalwing-render: a voice of a DX7/DX9 or 4-operator dump played and written to a WAV file, so that
// it can be heard before it is sent to the instrument.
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
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "synthesis/voice_dump.h"
#include "synthesis/synthesizer.h"
#include "sysex/voice_name.h"

namespace {

using opalwing::RenderOptions;
namespace synthesis = opalwing::synthesis;
namespace platform = opalwing::platform;

constexpr int kExitWritten = 0;
constexpr int kExitFailure = 1;
constexpr double kLongestReleaseSeconds = 5.0;

int Fail(const std::string& line) {
  opalwing::WriteText(stderr, "opalwing-render: " + line + "\n");
  return kExitFailure;
}

// Appended piece by piece: GCC 12 at -O3 warns wrongly about "'" + text + "'".
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted(1, '\'');
  quoted.append(platform::PathToUtf8(path)).push_back('\'');
  return quoted;
}

const char* DescribeProblem(synthesis::DumpProblem problem) {
  using enum synthesis::DumpProblem;
  switch (problem) {
    case kNotSysex: return "is not a SysEx file";
    case kNotYamaha: return "is not a Yamaha SysEx file";
    case kBadChannel: return "has an invalid MIDI channel";
    case kUnknownFormat: return "is not a voice dump";
    case kTooShort: return "is too short to hold a whole voice";
    case kNone: break;
  }
  return "";
}

// What was wrong with a dump that is played all the same, on standard error.
void ReportDumpNotes(const std::filesystem::path& input, const synthesis::VoiceDump& dump) {
  for (std::uint8_t bit = 1; bit != 0 && bit <= synthesis::kAllDumpNotes; bit = static_cast<std::uint8_t>(bit << 1)) {
    const auto note = static_cast<synthesis::DumpNote>(bit);
    if (dump.Has(note)) {
      opalwing::WriteText(stderr, "opalwing-render: " + Quoted(input) + ": " + synthesis::DescribeDumpNote(note) + "\n");
    }
  }
}

// The note held for the set time, then released and rendered until silent, and one
// block of silence after.
std::vector<float> RenderVoice(const synthesis::Patch& patch, const RenderOptions& options) {
  // The options allow only rates the engine plays at.
  synthesis::Synthesizer synth = *synthesis::Synthesizer::Create(options.rate);
  synth.SetPatch(patch);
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

// OUT.wav becomes OUT_07.wav for voice 7.
std::filesystem::path NumberedOutput(const std::filesystem::path& output, int voice) {
  char number[16];
  std::snprintf(number, sizeof number, "_%02d", voice);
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
std::optional<std::string> WriteWav(const std::filesystem::path& output, std::span<const std::uint8_t> wav,
                                    const platform::InputFile& input) {
  const platform::NamedOutput resolved = ResolveOutput(output);
  switch (resolved.kind) {
    case platform::NamedOutputKind::kStandardOutput:
      if (WriteStandardOutput(wav)) return std::nullopt;
      return "cannot write standard output";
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

bool WriteVoice(const synthesis::VoiceDump& dump, int voice, const std::filesystem::path& output,
                const RenderOptions& options, const platform::InputFile& input) {
  const auto index = static_cast<std::size_t>(voice - 1);
  const std::vector<float> samples = RenderVoice(*synthesis::ReadDumpVoice(dump, index), options);
  const std::vector<std::uint8_t> wav =
      opalwing::EncodeWav(samples, static_cast<std::uint32_t>(options.rate), options.format);
  if (const std::optional<std::string> failure = WriteWav(output, wav, input)) {
    Fail(*failure);
    return false;
  }
  const std::string name = platform::Latin1ToUtf8(opalwing::ReadVoiceName(synthesis::DumpVoiceName(dump, index)));
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f s\n", static_cast<double>(samples.size()) / options.rate);
  // Where standard output carries the WAV, the line that tells of it goes beside it.
  const bool wav_on_stdout = ResolveOutput(output).kind == platform::NamedOutputKind::kStandardOutput;
  opalwing::WriteText(wav_on_stdout ? stderr : stdout,
                      platform::PathToUtf8(output) + ": voice " + std::to_string(voice) + " '" + name + "', " + seconds);
  return true;
}

int Render(const RenderOptions& options) {
  const std::optional<platform::InputFile> input = platform::OpenInputFile(options.input);
  if (!input) return Fail("cannot open " + Quoted(options.input));
  auto buffer = std::make_unique<std::uint8_t[]>(opalwing::kInputBufferBytes);
  const platform::ReadResult read =
      platform::ReadInputFile(*input, std::span<std::uint8_t>(buffer.get(), opalwing::kInputBufferBytes));
  if (!read.ok) return Fail("cannot read " + Quoted(options.input) + ": " + std::strerror(read.error_code));
  const synthesis::VoiceDump dump =
      synthesis::FindDumpVoices(std::span<const std::uint8_t>(buffer.get(), read.count));
  if (dump.problem != synthesis::DumpProblem::kNone) {
    return Fail(Quoted(options.input) + " " + DescribeProblem(dump.problem));
  }
  ReportDumpNotes(options.input, dump);
  const int voices = static_cast<int>(dump.VoiceCount());
  if (options.all) {
    // Every voice that can be written is, as a conversion batch goes on past a failure.
    bool all_written = true;
    for (int voice = 1; voice <= voices; ++voice) {
      all_written = WriteVoice(dump, voice, NumberedOutput(options.output, voice), options, *input) && all_written;
    }
    return all_written ? kExitWritten : kExitFailure;
  }
  if (options.voice < 1 || options.voice > voices) {
    return Fail(Quoted(options.input) + " holds " + std::to_string(voices) +
                (voices == 1 ? " voice" : " voices") + "; there is no voice " + std::to_string(options.voice));
  }
  return WriteVoice(dump, options.voice, options.output, options, *input) ? kExitWritten : kExitFailure;
}

template <typename Char>
int RunRender(int argc, Char** argv) {
  std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
  const opalwing::ParsedCommandLine parsed = opalwing::ParseRenderCommandLine(arguments);
  if (!parsed.options) {
    if (!parsed.error.empty()) {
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
