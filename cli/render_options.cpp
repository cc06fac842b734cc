#include "cli/render_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <utility>
#include <cstdio>

#include "opalwing_version.h"
#include "platform/text_encoding.h"

namespace opalwing {

const char kRenderUsage[] =
    "Usage: opalwing-render FILE [--dump D] [--voice N | --all] [--note N] [--velocity N]\n"
    "                       [--seconds S] [--rate 44100|48000] [--float]\n"
    "                       [--bend B] [--wheel W] [--breath V] [--pressure P] [--sustain]\n"
    "                       [--as original|dx9|closest-dx9|cartridge] -o OUT.wav\n"
    "Renders one voice of a single voice or bank dump to a mono WAV file: DX7/DX9\n"
    "voices, and 4-operator voices (DX21, DX27, DX100, DX11, TX81Z) as those play them.\n"
    "Every voice dump in FILE is found, whatever stands around it (a MIDI file's SysEx\n"
    "included); --dump D picks the Dth. The note is held for S seconds (2), then released\n"
    "and rendered until it is silent, at most 5 seconds more. --all writes every voice of\n"
    "every dump (or of dump D): voice N of dump 1 to OUT_NN.wav, of dump D to OUT_dD_NN.wav.\n"
    "Defaults: dump 1, voice 1, note 60 (middle C), velocity 100, 48000 Hz, 16-bit samples;\n"
    "--float writes 32-bit float samples. -o - writes the WAV to standard output.\n"
    "The controllers are set before the note, as MIDI sends them: the pitch bend B\n"
    "0-16383 (8192 at rest), the modulation wheel W, the breath V and the channel\n"
    "pressure P 0-127 each; --sustain holds the pedal down throughout, so that the note\n"
    "sounds on after its release as long as it lasts.\n"
    "--as plays a 4-operator voice as its DX9 voice (dx9), its --closest-dx9 voice or its\n"
    "--dx7-cartridge voice, on the DX7 engine.\n"
    "Exit status: 0 every file written, 1 a file failed, 2 usage error.\n";

namespace {

constexpr double kLongestHoldSeconds = 60.0;

template <typename Number>
bool ReadNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

struct NumberOption {
  const char* name;
  const char* range;
  bool (*apply)(const std::string& text, RenderOptions& options);
};

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

constexpr NumberOption kNumberOptions[] = {
    // Whether the dump has that voice is known only once it is read.
    {"--voice", "a voice number",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.voice); }},
    {"--dump", "a dump number from 1",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.dump) && o.dump >= 1; }},
    {"--note", "0-127",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.note) && InRange(o.note, 0, 127); }},
    {"--velocity", "1-127",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.velocity) && InRange(o.velocity, 1, 127); }},
    {"--seconds", "above 0, at most 60",
     [](const std::string& t, RenderOptions& o) {
       return ReadNumber(t, o.seconds) && o.seconds > 0 && o.seconds <= kLongestHoldSeconds;
     }},
    {"--bend", "0-16383",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.bend) && InRange(o.bend, 0, 16383); }},
    {"--wheel", "0-127",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.wheel) && InRange(o.wheel, 0, 127); }},
    {"--breath", "0-127",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.breath) && InRange(o.breath, 0, 127); }},
    {"--pressure", "0-127",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.pressure) && InRange(o.pressure, 0, 127); }},
    {"--rate", "44100 or 48000",
     [](const std::string& t, RenderOptions& o) { return ReadNumber(t, o.rate) && (o.rate == 44100 || o.rate == 48000); }},
};

ParsedCommandLine Stop(int exit_code, MessageText error = {}) {
  return ParsedCommandLine{std::nullopt, exit_code, std::move(error)};
}

std::optional<RenderedAs> RenderedAsNamed(const std::string& name) {
  constexpr std::pair<const char*, RenderedAs> kNames[] = {{"original", RenderedAs::kOriginal},
                                                            {"dx9", RenderedAs::kDx9},
                                                            {"closest-dx9", RenderedAs::kClosestDx9},
                                                            {"cartridge", RenderedAs::kCartridge}};
  const auto found = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return name == n.first; });
  if (found == std::end(kNames)) return std::nullopt;
  return found->second;
}

const NumberOption* NumberOptionNamed(const std::string& text) {
  for (const NumberOption& option : kNumberOptions) {
    if (text == option.name) return &option;
  }
  return nullptr;
}

// What is wrong with the whole command line once every argument is read, if anything.
std::optional<MessageText> WrongTogether(const RenderOptions& options, bool have_input, bool have_output,
                                         bool have_voice) {
  if (!have_input || !have_output) return MessageText("opalwing-render: FILE and -o OUT.wav are needed");
  if (options.all && have_voice) return MessageText("opalwing-render: --voice and --all exclude each other");
  if (options.all && options.output == "-") {
    return MessageText("opalwing-render: -o - writes one voice to standard output, not --all");
  }
  return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseRenderCommandLine(const std::vector<std::filesystem::path>& arguments) {
  RenderOptions options;
  bool have_input = false;
  bool have_output = false;
  bool have_voice = false;
  bool options_done = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string text = platform::PathToUtf8(arguments[i]);
    const bool is_option = !options_done && text.size() > 1 && text[0] == '-';
    if (!is_option) {
      if (have_input) {
        return Stop(2, MessageText("opalwing-render: one FILE only, '", Outside{text}, "' is a second"));
      }
      options.input = arguments[i];
      have_input = true;
      continue;
    }
    if (text == "--") {
      options_done = true;
    } else if (text == "--help") {
      std::fputs(kRenderUsage, stdout);
      return Stop(0);
    } else if (text == "--version") {
      std::puts("opalwing-render " OPALWING_VERSION);
      return Stop(0);
    } else if (text == "--all") {
      options.all = true;
    } else if (text == "--sustain") {
      options.sustain = true;
    } else if (text == "--float") {
      options.format = WavSampleFormat::kFloat32;
    } else if (text == "--as") {
      const std::optional<RenderedAs> as =
          RenderedAsNamed(i + 1 < arguments.size() ? platform::PathToUtf8(arguments[i + 1]) : std::string());
      if (!as) return Stop(2, MessageText("opalwing-render: --as needs original, dx9, closest-dx9 or cartridge"));
      options.as = *as;
      ++i;
    } else if (text == "-o") {
      if (i + 1 == arguments.size()) return Stop(2, MessageText("opalwing-render: -o needs a file name"));
      options.output = arguments[++i];
      have_output = true;
    } else {
      const NumberOption* found = NumberOptionNamed(text);
      if (found == nullptr) return Stop(2, MessageText("opalwing-render: unknown option '", Outside{text}, "'"));
      have_voice = have_voice || found == &kNumberOptions[0];
      const std::string value = i + 1 < arguments.size() ? platform::PathToUtf8(arguments[++i]) : "";
      if (!found->apply(value, options)) {
        return Stop(2, MessageText("opalwing-render: ", found->name, " takes ", found->range, ", not '",
                                   Outside{value}, "'"));
      }
    }
  }
  if (std::optional<MessageText> wrong = WrongTogether(options, have_input, have_output, have_voice)) {
    return Stop(2, std::move(*wrong));
  }
  return ParsedCommandLine{options, 0, {}};
}

}  // namespace opalwing
