// opalwing-cli: the window's Convert for a list of files, without the window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/standard_streams.h"
#include "cli/stdout_pane.h"
#include "cli/voice_change_lines.h"
#include "conversion/conversion_run.h"
#include "conversion/distinct_voices.h"
#include "opalwing_version.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "reporting/session.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "Usage: opalwing-cli [--help] [--version] [--dx7-cartridge] [--closest-dx9] [--changes]\n"
    "                    [--distinct-cartridge] [--every-dump] [--] FILE...\n"
    "Converts Yamaha 4-operator voice dumps (DX100, DX21, DX27, DX11, TX81Z) into DX9\n"
    "voice files beside each FILE, and lists DX7/DX9 dumps, exactly as the window's\n"
    "Convert does. Messages go to standard output and to Opalwing.log in the working\n"
    "directory.\n"
    "--dx7-cartridge also writes each bank as one 32-voice DX7 bank (DX7_name.syx) of its\n"
    "voices under their own names, translated by sound (times, levels, pitches, depths)\n"
    "rather than through the DX9 tables; a single voice is then translated so too and\n"
    "keeps its own name.\n"
    "--distinct-cartridge writes the DX7 cartridges (as --dx7-cartridge) without the\n"
    "voices an earlier cartridge of the run already holds, or an earlier place of the\n"
    "same bank, the same apart from their names: the others in slots 1 on, the rest of\n"
    "the bank filler; a bank of none but such voices writes no cartridge.\n"
    "--closest-dx9 translates the DX9 banks and single voices by sound too, within what a\n"
    "DX9 holds, so that they sound closest to the originals; same names and files.\n"
    "--changes prints, after each file's messages, one line per converted voice with\n"
    "what its DX9 voice does not keep or only approximates (and, with --dx7-cartridge,\n"
    "one per cartridge voice); on standard output only.\n"
    "--every-dump converts (or lists) every Yamaha voice dump in each FILE, whatever\n"
    "stands around it, and the SysEx of Standard MIDI Files; dump N's outputs are named\n"
    "DX9_name_dN.syx (a single voice) or DX9_name_dN_1.syx and _2 (a bank). Up to 1024\n"
    "dumps in the first 4 MiB of a file are read.\n"
    "After --, every argument is a FILE, even one that starts with a dash.\n"
    "Exit status: 0 every file converted or listed, 1 a file failed or the log could not\n"
    "be written (said on standard error), 2 usage error.\n";

// Arguments arrive as the system gives them: bytes on POSIX, UTF-16 on Windows, where
// the narrow form would lose every character outside the ANSI code page.
template <typename Char>
bool IsArgument(const Char* argument, std::string_view ascii) {
  for (const char expected : ascii) {
    if (*argument++ != static_cast<Char>(expected)) return false;
  }
  return *argument == Char{};
}

template <typename Char>
std::string ArgumentText(const Char* argument) {
  return opalwing::platform::PathToUtf8(std::filesystem::path(argument));
}

enum class ArgumentKind {
  kHelp, kVersion, kDx7Cartridge, kDistinctCartridge, kClosestDx9, kChanges, kEveryDump, kUnknownOption, kFile
};

// Calls visit(kind, argument) for each argument in order, until it answers false.
// After the first "--" every argument is a file, and a lone "-" always is one.
template <typename Char, typename Visit>
void ForEachArgument(int argc, Char** argv, Visit visit) {
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const Char* argument = argv[i];
    ArgumentKind kind = ArgumentKind::kFile;
    if (!options_done && IsArgument(argument, "--")) {
      options_done = true;
      continue;
    } else if (!options_done && IsArgument(argument, "--help")) {
      kind = ArgumentKind::kHelp;
    } else if (!options_done && IsArgument(argument, "--version")) {
      kind = ArgumentKind::kVersion;
    } else if (!options_done && IsArgument(argument, "--dx7-cartridge")) {
      kind = ArgumentKind::kDx7Cartridge;
    } else if (!options_done && IsArgument(argument, "--distinct-cartridge")) {
      kind = ArgumentKind::kDistinctCartridge;
    } else if (!options_done && IsArgument(argument, "--closest-dx9")) {
      kind = ArgumentKind::kClosestDx9;
    } else if (!options_done && IsArgument(argument, "--changes")) {
      kind = ArgumentKind::kChanges;
    } else if (!options_done && IsArgument(argument, "--every-dump")) {
      kind = ArgumentKind::kEveryDump;
    } else if (!options_done && argument[0] == Char{'-'} && argument[1] != Char{}) {
      kind = ArgumentKind::kUnknownOption;
    }
    if (!visit(kind, argument)) return;
  }
}

// The change lines go to the pane alone, not through the message sink: standard
// output shows them as it shows every message, and the log stays as it always is.
void ShowVoiceChanges(opalwing::OutputPane& pane, const opalwing::VoiceChangeLists& lists) {
  for (const opalwing::VoiceChangeList& list : lists) {
    if (list.Changes().empty()) continue;
    const opalwing::MessageText line = opalwing::FormatVoiceChangeLine(list);
    pane.InsertMessage(line.Text(), line.OutsideSpans());
  }
}

// Why each output failed, on standard error: the messages on standard output say
// which file as the window does, in its words, which name no cause.
void ReportOutputCauses(const std::vector<opalwing::OutputFailure>& failures) {
  for (const opalwing::OutputFailure& failure : failures) {
    if (failure.cause == 0) continue;
    opalwing::WriteText(stderr, opalwing::MessageText("opalwing-cli: cannot write '",
                                                      opalwing::Outside{opalwing::platform::ShownPath(failure.path)},
                                                      "': ", opalwing::platform::DescribeSystemError(failure.cause),
                                                      "\n"));
  }
}

// Files are taken straight from argv, one at a time, so that memory does not grow
// with the number of files named.
// A file to convert is never replaced by the log: when one of them is the file at the
// log's name, we chose to convert it and write no log this run (refusing it would
// leave the user's dump unconverted), and say so on standard error.
template <typename Char>
opalwing::SessionLog ChooseSessionLog(int argc, Char** argv) {
  opalwing::SessionLog log = opalwing::SessionLog::kMade;
  ForEachArgument(argc, argv, [&](ArgumentKind kind, const Char* file) {
    if (kind != ArgumentKind::kFile || !opalwing::IsLogFile(std::filesystem::path(file))) return true;
    opalwing::WriteText(stderr, opalwing::MessageText("opalwing-cli: '", opalwing::Outside{ArgumentText(file)},
                                                      "' is the log file; converting it without a log\n"));
    log = opalwing::SessionLog::kNone;
    return false;
  });
  return log;
}

template <typename Char>
int ConvertAll(int argc, Char** argv, opalwing::ConversionOptions options, bool distinct_cartridge) {
  // Held across the files, so that a voice is in the run's first cartridge only.
  opalwing::DistinctVoices cartridge_voices;
  if (distinct_cartridge) options.distinct_cartridge_voices = &cartridge_voices;
  opalwing::StdoutPane pane;
  const opalwing::Session session(&pane, {}, ChooseSessionLog(argc, argv));
  bool any_failed = false;
  ForEachArgument(argc, argv, [&](ArgumentKind kind, const Char* file) {
    if (kind != ArgumentKind::kFile) return true;
    const std::filesystem::path path(file);
    const opalwing::ConversionResult result = opalwing::ConvertFile(path, path, options);
    ShowVoiceChanges(pane, result.voice_changes);
    ReportOutputCauses(result.failed_outputs);
    any_failed = result.Failed() || any_failed;
    return true;
  });
  return any_failed || pane.LogWriteFailed() ? kExitFailure : kExitConverted;
}

// The options are looked at before any file is converted: an option anywhere decides.
template <typename Char>
int RunCli(int argc, Char** argv) {
  int file_count = 0;
  std::optional<int> exit_code;
  opalwing::ConversionOptions options;
  bool distinct_cartridge = false;
  ForEachArgument(argc, argv, [&](ArgumentKind kind, const Char* argument) {
    switch (kind) {
      case ArgumentKind::kHelp:
        std::fputs(kUsage, stdout);
        exit_code = kExitConverted;
        break;
      case ArgumentKind::kVersion:
        std::puts("opalwing-cli " OPALWING_VERSION);
        exit_code = kExitConverted;
        break;
      case ArgumentKind::kUnknownOption:
        opalwing::WriteText(stderr, opalwing::MessageText("opalwing-cli: unknown option '",
                                                          opalwing::Outside{ArgumentText(argument)}, "'\n"));
        std::fputs(kUsage, stderr);
        exit_code = kExitUsage;
        break;
      case ArgumentKind::kDx7Cartridge:
        options.dx7_cartridge = true;
        break;
      case ArgumentKind::kDistinctCartridge:
        options.dx7_cartridge = true;
        distinct_cartridge = true;
        break;
      case ArgumentKind::kClosestDx9:
        options.closest_dx9 = true;
        break;
      case ArgumentKind::kChanges:
        options.describe_changes = true;
        break;
      case ArgumentKind::kEveryDump:
        options.every_dump = true;
        break;
      case ArgumentKind::kFile:
        ++file_count;
        break;
    }
    return !exit_code;
  });
  if (exit_code) return *exit_code;
  if (file_count == 0) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  return ConvertAll(argc, argv, options, distinct_cartridge);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  opalwing::platform::ReserveStandardDescriptors();
  // The pane's bytes exactly: no CR added before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
  return opalwing::FinishStandardOutput("opalwing-cli", RunCli(argc, argv));
}
#else
int main(int argc, char** argv) {
  opalwing::platform::ReserveStandardDescriptors();
  return opalwing::FinishStandardOutput("opalwing-cli", RunCli(argc, argv));
}
#endif
