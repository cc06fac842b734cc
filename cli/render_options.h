// opalwing-render's command line, read into its settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/wav_encoding.h"
#include "reporting/message_text.h"

namespace opalwing {

// How a 4-operator voice is played: as its own instruments play it, or as one of its
// DX7-format translations (the DX9 tables, the closest DX9 voice, the DX7 cartridge's
// voice) plays on the DX7 engine.
enum class RenderedAs { kOriginal, kDx9, kClosestDx9, kCartridge };

struct RenderOptions {
  std::filesystem::path input;
  std::filesystem::path output;
  int voice = 1;            // 1 = the first voice of the dump
  int dump = 0;             // the dump's position in the file, from 1; 0: not given (the first,
                            // or with all, every dump)
  bool all = false;         // every voice, each to a file of its own
  int note = 60;            // middle C
  int velocity = 100;
  double seconds = 2.0;     // how long the note is held before its release
  int rate = 48000;
  // The keyboard's controllers, as MIDI sends them, set before the note starts.
  int bend = 8192;          // at rest
  int wheel = 0;
  int breath = -1;          // -1: no breath controller sends
  int pressure = 0;
  bool sustain = false;     // the pedal held throughout, so that the release is held too
  WavSampleFormat format = WavSampleFormat::kPcm16;
  RenderedAs as = RenderedAs::kOriginal;
};

struct ParsedCommandLine {
  std::optional<RenderOptions> options;  // nothing when the program stops here
  int exit_code = 0;                     // then: 0 after --help or --version, 2 after a usage error
  MessageText error;                     // the line that says what was wrong, if anything
};

ParsedCommandLine ParseRenderCommandLine(const std::vector<std::filesystem::path>& arguments);

extern const char kRenderUsage[];

}  // namespace opalwing
