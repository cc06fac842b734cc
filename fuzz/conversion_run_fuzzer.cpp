// Feeds whatever libFuzzer makes to a whole conversion run, as a file in a folder of
// its own, and aborts when the run leaves anything a DX9 or the user could trip on: a
// malformed sysex file, a file it had no business making, or a changed input.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "reporting/message_sink.h"
#include "reporting/output_pane.h"
#include "tests/support/sysex_builders.h"

namespace {

namespace fs = std::filesystem;

// The text is thrown away; the line count stays low so the pane is never emptied.
class DiscardingPane final : public opalwing::OutputPane {
 public:
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view) override {}
};

DiscardingPane pane;
fs::path input_folder;
fs::path working_folder;

// The input's name is picked by the input's length, so the naming rule meets names
// with several dots, none, a leading dot and characters outside ASCII.
constexpr std::array<const char*, 5> kInputNames{
    "Voice.syx", "Brass.Pad.Low.syx", "NoDot", ".syx", "Ch\xC5\x93ur.SYX"};

// Written here on purpose, not taken from the core: the check must not share a
// mistake with the code it checks.
constexpr std::array<std::uint8_t, 6> kSingleHeader{0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B};
constexpr std::array<std::uint8_t, 6> kBankHeader{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  std::fprintf(stderr, "conversion run fuzzer: %s: %s\n", what.c_str(), path.c_str());
  std::abort();
}

std::vector<std::uint8_t> ReadWhole(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot read back", path);
  std::uint8_t chunk[65536];
  for (ssize_t count; (count = ::read(fd, chunk, sizeof chunk)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  ::close(fd);
  return bytes;
}

void WriteWhole(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("cannot write the input", path);
  }
  ::close(fd);
}

void CheckSysexFile(const fs::path& path) {
  const std::vector<std::uint8_t> message = ReadWhole(path);
  if (message.size() != 163 && message.size() != 4104) Fail("sysex file of a wrong size", path);
  const auto& header = message.size() == 163 ? kSingleHeader : kBankHeader;
  if (!std::equal(header.begin(), header.end(), message.begin())) Fail("wrong header", path);
  const std::string problem = opalwing::testing::SysexMessageProblem(message);
  if (!problem.empty()) Fail(problem, path);
}

std::set<std::string> AllowedNames(const std::string& input_name) {
  const std::string base = input_name.substr(0, input_name.find('.'));
  std::set<std::string> names{input_name};
  for (const std::string& stem : {"DX9_" + base, "DX9_" + base + "_1", "DX9_" + base + "_2"}) {
    names.insert(stem + ".syx");
    names.insert(stem + ".txt");
  }
  return names;
}

// With every dump asked for: DX9_Base_dN, DX9_Base_dN_1 or _2, .syx or .txt, for a
// dump N of 1 to 1024.
bool IsDumpOutputName(const std::string& name, const std::string& input_name) {
  const std::string stem = "DX9_" + input_name.substr(0, input_name.find('.')) + "_d";
  if (name.rfind(stem, 0) != 0 || name.size() < stem.size() + 5) return false;
  const std::string extension = name.substr(name.size() - 4);
  if (extension != ".syx" && extension != ".txt") return false;
  std::string rest = name.substr(stem.size(), name.size() - 4 - stem.size());
  if (rest.ends_with("_1") || rest.ends_with("_2")) rest.resize(rest.size() - 2);
  if (rest.empty() || rest.size() > 4 || rest[0] == '0') return false;
  for (const char c : rest) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(rest) <= 1024;
}

// Checks what the run left, then clears the input folder for the next one.
void CheckAndClear(const std::string& input_name, std::span<const std::uint8_t> input, bool every_dump) {
  std::set<std::string> allowed = AllowedNames(input_name);
  if (every_dump) allowed = {input_name};
  for (const auto& entry : fs::directory_iterator(input_folder)) {
    const std::string name = entry.path().filename().string();
    if (!allowed.contains(name) && !(every_dump && IsDumpOutputName(name, input_name))) {
      Fail("a file not named by the naming rule", entry.path());
    }
    if (!entry.is_regular_file()) Fail("not a regular file", entry.path());
    if (entry.path().extension() == ".syx" && name != input_name) CheckSysexFile(entry.path());
  }
  const std::vector<std::uint8_t> after = ReadWhole(input_folder / input_name);
  if (!std::equal(input.begin(), input.end(), after.begin(), after.end())) {
    Fail("the input changed", input_folder / input_name);
  }
  for (const auto& entry : fs::directory_iterator(working_folder)) {
    if (entry.path().filename() != opalwing::kLogFileName) Fail("a stray file", entry.path());
  }
  for (const auto& entry : fs::directory_iterator(input_folder.parent_path())) {
    if (entry.path() != input_folder && entry.path() != working_folder) {
      Fail("a stray file", entry.path());
    }
  }
  for (const auto& entry : fs::directory_iterator(input_folder)) fs::remove(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string root = (fs::temp_directory_path() / "opalwing-fuzz-XXXXXX").string();
  if (::mkdtemp(root.data()) == nullptr) Fail("cannot make a folder", root);
  input_folder = fs::canonical(root) / "in";
  working_folder = fs::canonical(root) / "work";
  fs::create_directory(input_folder);
  fs::create_directory(working_folder);
  // The log lands in the working directory, apart from the outputs.
  fs::current_path(working_folder);
  opalwing::InstallOutputPane(&pane);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(input_folder.parent_path(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::string input_name = kInputNames[size % kInputNames.size()];
  WriteWhole(input_folder / input_name, input);
  opalwing::OpenLog();
  // Every run lists its voices' changes too: the files are the same either way, and the
  // lists' reading of stray bytes is fuzzed with the translation's.
  opalwing::ConversionOptions options;
  options.describe_changes = true;
  // Every other length, every dump of the input is converted (and a MIDI file read).
  options.every_dump = size / kInputNames.size() % 2 == 1;
  opalwing::ConvertFile(input_folder / input_name, input_folder / input_name, options);
  opalwing::CloseLog();
  CheckAndClear(input_name, input, options.every_dump);
  return 0;
}
