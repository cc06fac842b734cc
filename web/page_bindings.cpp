// What the page's script calls: the window's texts and controls from shell/common,
// and its commands, run by the same routines as in the windows. The list, the pane
// and the window exist once per page, here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/built_bank.h"
#include "conversion/conversion_run.h"
#include "conversion/distinct_voices.h"
#include "sysex/dump_scan.h"
#include "sysex/sysex_checksum.h"
#include "sysex/voice_key.h"
#include "sysex/voice_records.h"
#include "reporting/message_sink.h"
#include "reporting/session.h"
#include "shell/common/command_ids.h"
#include "shell/common/file_list_commands.h"
#include "shell/common/window_layout.h"
#include "web/page_file_list.h"
#include "web/page_output_pane.h"
#include "web/page_window.h"

namespace opalwing::web {
namespace {

using emscripten::val;

PageFileList file_list;
PageOutputPane output_pane;
std::unique_ptr<PageWindow> page_window;
// A page has no end the way a program does (its runtime never exits), so its session
// never writes the closing entry.
std::optional<Session> session;
// The last Convert's change lists, by the key the page names each input's lists with:
// they are worked out only when the page shows a voice's.
std::vector<ConversionResult> last_results;
std::map<std::string, std::vector<const VoiceChangeList*>> change_lists_by_key;

val Text(std::string_view text) { return val(std::string(text)); }

// The main window's caption, controls (id, name, text) and menu commands, so that
// the page lays out nothing of its own.
val DescribeWindow() {
  val window = val::object();
  window.set("title", Text(shell::kMainWindow.caption));
  window.set("openText", Text(shell::kOpenMenuText));
  val controls = val::object();
  for (const shell::ControlDescription& control : shell::kMainWindow.controls) {
    val described = val::object();
    described.set("id", control.id);
    described.set("text", Text(control.text));
    controls.set(std::string(control.name), described);
  }
  window.set("controls", controls);
  window.set("convertMenuCommand", shell::kConvertMenuCommand);
  window.set("logFileName", std::string(kLogFileName));
  return window;
}

// Opens the log in the working folder, which the script has made the page's own.
void StartPage(val view) {
  page_window = std::make_unique<PageWindow>(std::move(view), output_pane);
  session.emplace(&output_pane);
  shell::UpdateControls(file_list, *page_window);
}

void OpenPickedFiles(val paths) {
  std::vector<std::filesystem::path> picked;
  for (const std::string& path : emscripten::vecFromJSArray<std::string>(paths)) {
    picked.emplace_back(path);
  }
  page_window->SetPickedFiles(std::move(picked));
  shell::OpenFiles(file_list, *page_window);
}

void SelectAll() { shell::SelectAllFiles(file_list, *page_window); }
void SelectNone() { shell::SelectNoFiles(file_list, *page_window); }
void RemoveSelected() { shell::RemoveSelectedFiles(file_list, *page_window); }
void ClearList() { shell::ClearFileList(file_list, *page_window); }
// The key of an input's change lists: its path, "#dN" for its dump N where every dump
// was converted, and "#dx7" for the DX7 cartridge's voices.
std::string ChangeListKey(const std::filesystem::path& input, const VoiceChangeList& list) {
  // With every dump converted, a voice's place is counted within its dump, which the
  // key names as the page names the dump's bytes.
  const std::string dump = list.dump > 0 ? "#d" + std::to_string(list.dump) : std::string();
  // A cartridge voice's list is its own: it never stands for the DX9 voice's.
  return input.string() + dump + (list.cartridge ? "#dx7" : "");
}

void KeepChangeLists(std::vector<ConversionResult> results, const std::vector<std::filesystem::path>& selected) {
  change_lists_by_key.clear();
  last_results = std::move(results);
  for (std::size_t i = 0; i < last_results.size() && i < selected.size(); ++i) {
    for (const VoiceChangeList& list : last_results[i].voice_changes) {
      change_lists_by_key[ChangeListKey(selected[i], list)].push_back(&list);
    }
  }
}

// What each voice of one input (by its key) does not keep in the last Convert: its voice
// number and its entries, each ended by a NUL, the entries by a line break; voices that
// keep everything are left out.
std::string VoiceChangesOf(const std::string& key) {
  std::string packed;
  const auto found = change_lists_by_key.find(key);
  if (found == change_lists_by_key.end()) return packed;
  for (const VoiceChangeList* list : found->second) {
    const VoiceChanges& changes = list->Changes();
    if (changes.empty()) continue;
    packed += std::to_string(list->number) + '\0';
    for (const VoiceChange& change : changes) packed += FormatVoiceChange(change) + '\n';
    packed += '\0';
  }
  return packed;
}

// What a Convert did, for the page: `written`, the files the batch wrote in the order
// written (offered for download), `sources`, the input each of them was written from
// (whose voices the page plays beside their conversions), `listed`, the inputs that
// were listed rather than converted (whose voices the page plays), `failed`, the shown
// names of the inputs whose run failed, and `checksumWrong`, those of the inputs with a
// checksum that does not match their data; each ended by a NUL. Strings, as for the
// list, however many there are. What each voice does not keep is asked for with
// voiceChangesOf, input by input, when the page shows it. With distinct_cartridge the
// cartridges leave out the voices an earlier one of this Convert holds.
val ConvertSelected(bool dx7_cartridge, bool closest_dx9, bool every_dump, bool distinct_cartridge) {
  std::vector<std::filesystem::path> selected;  // in list order, as they are converted
  std::vector<std::string> shown;
  for (const PageFileList::Entry& entry : file_list.Entries()) {
    if (!entry.selected) continue;
    selected.push_back(entry.path);
    shown.push_back(entry.path.filename().string());
  }
  ConversionOptions options;
  options.dx7_cartridge = dx7_cartridge;
  options.closest_dx9 = closest_dx9;
  options.every_dump = every_dump;
  options.describe_changes = true;
  // This Convert's alone: the next one starts with none held, as the CLI's next run does.
  DistinctVoices cartridge_voices;
  if (dx7_cartridge && distinct_cartridge) options.distinct_cartridge_voices = &cartridge_voices;
  std::vector<ConversionResult> results = shell::ConvertSelectedFilesWith(file_list, *page_window, options);
  std::string written;
  std::string sources;
  std::string listed;
  std::string failed;
  std::string checksum_wrong;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!results[i].checksums_match && i < shown.size()) {
      checksum_wrong += shown[i];
      checksum_wrong += '\0';
    }
    if (results[i].Failed() && i < shown.size()) {
      failed += shown[i];
      failed += '\0';
    }
    for (const std::filesystem::path& path : results[i].written_files) {
      written += path.string();
      written += '\0';
      sources += i < selected.size() ? selected[i].string() : std::string();
      sources += '\0';
    }
    if (results[i].ending == ConversionEnding::kListed && i < selected.size()) {
      listed += selected[i].string();
      listed += '\0';
    }
  }
  KeepChangeLists(std::move(results), selected);
  val done = val::object();
  done.set("written", written);
  done.set("sources", sources);
  done.set("listed", listed);
  done.set("failed", failed);
  done.set("checksumWrong", checksum_wrong);
  return done;
}
void ClearOutput() { output_pane.Clear(); }
// The most a conversion reads of a file, for the dumps the page receives.
double MostDumpBytes() { return static_cast<double>(kInputBufferBytes); }
// What Receive keeps of one dump at most: what the scan of a file reads.
double MostScannedBytes() { return static_cast<double>(kMostScannedBytes); }
// Whether every message of a received dump has the checksum of its data.
bool ChecksumsMatch(val bytes) {
  const std::vector<std::uint8_t> dump = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
  return EveryChecksumMatches(dump);
}

// The user's own selection in the list, as the windows take a selection change.
void SetEntrySelections(val selected) {
  const std::vector<bool> flags = emscripten::vecFromJSArray<bool>(selected);
  for (std::size_t i = 0; i < flags.size() && i < file_list.Entries().size(); ++i) {
    file_list.SetSelected(static_cast<int>(i), flags[i]);
  }
  shell::UpdateControls(file_list, *page_window);
}

// The list in one string, each entry its selection mark ('*' or ' '), its shown name
// and a NUL (which no file name holds): an object per entry would cost the script more
// than the list itself.
std::string ListEntries() {
  std::string entries;
  for (const PageFileList::Entry& entry : file_list.Entries()) {
    entries += entry.selected ? '*' : ' ';
    entries += entry.path.filename().string();
    entries += '\0';
  }
  return entries;
}

std::string PaneText() { return output_pane.Text(); }

// The 4-operator bank a dump's bytes hold (a file's, or one dump of a file of several):
// its first dump, when that is a whole format 4 message.
std::optional<std::span<const std::uint8_t, kBankMessageBytes>> FourOpBankOf(std::span<const std::uint8_t> bytes) {
  const std::optional<FoundDump> dump = FindNextDump(bytes, 0);
  if (!dump || !dump->whole || dump->format != static_cast<std::uint8_t>(SysexFormat::kFourOpBank)) return std::nullopt;
  return dump->bytes.first<kBankMessageBytes>();
}

FourOpBankRecord BankVoice(std::span<const std::uint8_t, kBankMessageBytes> bank, std::size_t index) {
  return bank.subspan(kSysexHeaderBytes + kFourOpBankVoiceBytes * index).first<kFourOpBankVoiceBytes>();
}

val BytesForScript(std::span<const std::uint8_t> bytes) {
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// A bank of chosen voices, made as a Convert makes its banks: sources[i], the bytes of
// the 4-operator bank voice i stands in, indices[i] its place there (from 0); a DX7
// cartridge or a DX9 bank. Gives { bytes, patchList }, or null when a source holds no
// whole 4-operator bank, a place is past its end, or the voices are too many or none.
val BuildBank(val sources, val indices, bool cartridge) {
  const std::vector<int> places = emscripten::vecFromJSArray<int>(indices);
  std::vector<std::vector<std::uint8_t>> held;
  std::vector<FourOpBankRecord> voices;
  held.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    held.push_back(emscripten::convertJSArrayToNumberVector<std::uint8_t>(sources[i]));
    const auto bank = FourOpBankOf(held.back());
    if (!bank || places[i] < 0 || static_cast<std::size_t>(places[i]) >= kBankVoices) return val::null();
    voices.push_back(BankVoice(*bank, static_cast<std::size_t>(places[i])));
  }
  const std::optional<BuiltBank> built =
      BuildChosenBank(voices, cartridge ? BuiltBankKind::kDx7Cartridge : BuiltBankKind::kDx9Bank);
  if (!built) return val::null();
  val done = val::object();
  done.set("bytes", BytesForScript(built->message).call<val>("slice"));
  done.set("patchList", built->patch_list);
  return done;
}

// What tells a 4-operator bank's voices apart apart from their names: each voice's
// record with its name left out, as a string of one character a byte, or an empty
// array when the bytes hold no whole 4-operator bank. Voices of equal strings are
// the same voice under other names.
val VoiceKeys(val bytes) {
  const std::vector<std::uint8_t> dump = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
  val keys = val::array();
  const auto bank = FourOpBankOf(dump);
  if (!bank) return keys;
  for (std::size_t index = 0; index < kBankVoices; ++index) {
    const FourOpVoiceKey key = FourOpBankVoiceKey(BankVoice(*bank, index));
    keys.call<void>("push", val(std::string(key.begin(), key.end())));
  }
  return keys;
}

}  // namespace
}  // namespace opalwing::web

EMSCRIPTEN_BINDINGS(opalwing_page) {
  using namespace opalwing::web;
  emscripten::function("describeWindow", &DescribeWindow);
  emscripten::function("startPage", &StartPage);
  emscripten::function("openPickedFiles", &OpenPickedFiles);
  emscripten::function("selectAll", &SelectAll);
  emscripten::function("selectNone", &SelectNone);
  emscripten::function("removeSelected", &RemoveSelected);
  emscripten::function("clearList", &ClearList);
  emscripten::function("convertSelected", &ConvertSelected);
  emscripten::function("clearOutput", &ClearOutput);
  emscripten::function("setEntrySelections", &SetEntrySelections);
  emscripten::function("listEntries", &ListEntries);
  emscripten::function("paneText", &PaneText);
  emscripten::function("mostDumpBytes", &MostDumpBytes);
  emscripten::function("mostScannedBytes", &MostScannedBytes);
  emscripten::function("checksumsMatch", &ChecksumsMatch);
  emscripten::function("buildBank", &BuildBank);
  emscripten::function("voiceKeys", &VoiceKeys);
  emscripten::function("voiceChangesOf", &VoiceChangesOf);
}
