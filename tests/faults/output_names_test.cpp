// Whatever stands at an output name, the new file takes the name in the input's folder:
// a link there is replaced by the output itself, and what it pointed to (the input, a
// file, a FIFO or a folder elsewhere, or nothing) is never created, emptied or
// replaced. An earlier output that is replaced passes on its permission bits. Every
// output name the file system allows is written. Each way of writing an output (through
// an unnamed or a named temporary) is tried.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "tests/faults/fault_support.h"
#include "tests/support/named_temporaries.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

const Bytes kOutsideFile = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

struct LinkAtOutputCase {
  const char* name;
  const char* input_name;
  Bytes (*make_input)();
  const char* output_name;
  // Makes the folder outside and the link at the output name; the link's target.
  std::function<std::filesystem::path(const TempFolder& outside)> target;
};

void PrintTo(const LinkAtOutputCase& c, std::ostream* out) { *out << c.name; }

Bytes SingleVoice() { return MakeSingleVoiceMessage("BRASS 1"); }
Bytes Bank() { return MakeBankMessage(); }

std::filesystem::path FileOutside(const TempFolder& outside) {
  WriteFileBytes(outside / "victim.txt", kOutsideFile);
  return outside / "victim.txt";
}

const LinkAtOutputCase kLinkAtOutputCases[] = {
    {"SysexLinksToAFileOutside", "Brass.syx", SingleVoice, "DX9_Brass.syx", FileOutside},
    {"PatchLinksToAFileOutside", "Factory.syx", Bank, "DX9_Factory_2.txt", FileOutside},
    {"SysexLinksToTheInput", "Brass.syx", SingleVoice, "DX9_Brass.syx",
     [](const TempFolder&) { return std::filesystem::path("Brass.syx"); }},
    {"SecondBankSysexLinksToTheInput", "Factory.syx", Bank, "DX9_Factory_2.syx",
     [](const TempFolder&) { return std::filesystem::path("Factory.syx"); }},
    // Written after the sysex file: following the link would put the patch text there.
    {"PatchLinksToItsSysex", "Brass.syx", SingleVoice, "DX9_Brass.txt",
     [](const TempFolder&) { return std::filesystem::path("DX9_Brass.syx"); }},
    {"DanglingLinkOutside", "Brass.syx", SingleVoice, "DX9_Brass.syx",
     [](const TempFolder& outside) { return outside / "missing.syx"; }},
    {"LinkToAFifoOutside", "Brass.syx", SingleVoice, "DX9_Brass.txt",
     [](const TempFolder& outside) {
       EXPECT_EQ(::mkfifo((outside / "pipe").c_str(), 0600), 0);
       return outside / "pipe";
     }},
    {"LinkToAFolderOutside", "Factory.syx", Bank, "DX9_Factory_1.syx",
     [](const TempFolder& outside) {
       std::filesystem::create_directory(outside / "inner");
       return outside / "inner";
     }},
};

class LinkAtOutputTest
    : public ::testing::TestWithParam<std::tuple<LinkAtOutputCase, TemporaryKind>> {};

TEST_P(LinkAtOutputTest, ReplacesTheLinkAndLeavesWhatItPointsToAlone) {
  const auto& [link, temporary_kind] = GetParam();
  const ScopedTemporaryKind temporaries(temporary_kind);
  TempFolder folder;
  TempFolder outside;
  const auto input = folder / link.input_name;
  WriteFileBytes(input, link.make_input());

  // What a clean run shows and makes, as the reference.
  const RecordedRun clean = RecordConversions({input});
  const FolderSnapshot expected = SnapshotFolder(folder.Path());
  ASSERT_EQ(expected.count(link.output_name), 1u) << "the clean run did not make it";
  for (const auto& [name, content] : expected) {
    if (name != link.input_name) std::filesystem::remove(folder / name);
  }
  std::filesystem::create_symlink(link.target(outside), folder / link.output_name);
  const FolderSnapshot outside_before = SnapshotFolder(outside.Path());

  const RecordedRun linked = RecordConversions({input});

  EXPECT_EQ(linked.pane_text, clean.pane_text);
  EXPECT_FALSE(linked.result.Failed());
  EXPECT_EQ(SnapshotFolder(folder.Path()), expected);
  EXPECT_EQ(SnapshotFolder(outside.Path()), outside_before);
}

INSTANTIATE_TEST_SUITE_P(LinksAtOutputNames, LinkAtOutputTest,
                         ::testing::Combine(::testing::ValuesIn(kLinkAtOutputCases),
                                            ::testing::ValuesIn(kTemporaryKinds)),
                         NameWithTemporaryKind());

// The longest file name the file system takes (255 bytes) is written, new and over an
// earlier output: temporary names do not grow with the output's name.
class LongOutputNameTest : public ::testing::TestWithParam<TemporaryKind> {};

TEST_P(LongOutputNameTest, TheLongestNameTheFileSystemTakesIsWrittenAndReplaced) {
  const ScopedTemporaryKind temporaries(GetParam());
  constexpr std::size_t kLongestName = 255;
  const std::string base(kLongestName - std::string("DX9_.syx").size(), 'v');
  TempFolder folder;
  TempFolder reference;
  WriteFileBytes(folder / (base + ".syx"), SingleVoice());
  WriteFileBytes(reference / "v.syx", SingleVoice());
  RecordConversions({reference / "v.syx"});
  const Bytes expected_sysex = ReadFileBytes(reference / "DX9_v.syx");

  for (const char* round : {"new", "over the earlier output"}) {
    SCOPED_TRACE(round);
    const RecordedRun run = RecordConversions({folder / (base + ".syx")});
    EXPECT_FALSE(run.result.Failed()) << run.pane_text;
    EXPECT_EQ(("DX9_" + base + ".syx").size(), kLongestName);
    EXPECT_EQ(ReadFileBytes(folder / ("DX9_" + base + ".syx")), expected_sysex);
    EXPECT_NE(ReadFileText(folder / ("DX9_" + base + ".txt")).find("DX9_" + base + ".syx"),
              std::string::npos);
    EXPECT_EQ(folder.FileNames().size(), 3u) << "a temporary file was left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, LongOutputNameTest, ::testing::ValuesIn(kTemporaryKinds),
                         [](const auto& test) { return TemporaryKindName(test.param); });

// An earlier output replaced by the new one passes on its permission bits whatever the
// umask, as a file edited in place keeps them; where there was none, the new output
// takes the mode of any new file.
struct KeptModeCase {
  const char* name;
  std::optional<mode_t> earlier_mode;  // nothing: no earlier output
  mode_t mode;                         // the outputs' mode after the run
};

void PrintTo(const KeptModeCase& c, std::ostream* out) { *out << c.name; }

constexpr mode_t kUmask = 022;

const KeptModeCase kKeptModeCases[] = {
    {"OwnerOnly", 0600, 0600},
    {"GroupReads", 0640, 0640},
    {"GroupWrites", 0660, 0660},
    {"EveryoneWrites", 0666, 0666},
    // In a shared folder another user must not choose special bits for our output.
    {"SetuidDropped", 04755, 0755},
    {"SetgidDropped", 02775, 0775},
    {"StickyDropped", 01666, 0666},
    {"AllSpecialBitsDropped", 07777, 0777},
    {"NoEarlierOutput", std::nullopt, 0666 & ~kUmask},
};

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

mode_t PermissionBits(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class KeptModeTest
    : public ::testing::TestWithParam<std::tuple<KeptModeCase, TemporaryKind>> {};

TEST_P(KeptModeTest, AReplacedOutputKeepsItsPermissionBits) {
  const auto& [kept, temporary_kind] = GetParam();
  const ScopedTemporaryKind temporaries(temporary_kind);
  const ScopedUmask umask(kUmask);
  TempFolder folder;
  WriteFileBytes(folder / "Brass.syx", SingleVoice());
  const std::vector<std::string> outputs = {"DX9_Brass.syx", "DX9_Brass.txt"};
  if (kept.earlier_mode) {
    for (const std::string& output : outputs) {
      WriteFileBytes(folder / output, kOutsideFile);
      ASSERT_EQ(::chmod((folder / output).c_str(), *kept.earlier_mode), 0);
    }
  }

  const RecordedRun run = RecordConversions({folder / "Brass.syx"});

  EXPECT_FALSE(run.result.Failed()) << run.pane_text;
  for (const std::string& output : outputs) {
    EXPECT_NE(ReadFileBytes(folder / output), kOutsideFile) << output << " was not replaced";
    EXPECT_EQ(PermissionBits(folder / output), kept.mode)
        << output << " has mode 0" << std::oct << PermissionBits(folder / output);
  }
}

INSTANTIATE_TEST_SUITE_P(KeptModes, KeptModeTest,
                         ::testing::Combine(::testing::ValuesIn(kKeptModeCases),
                                            ::testing::ValuesIn(kTemporaryKinds)),
                         NameWithTemporaryKind());

}  // namespace
}  // namespace opalwing::testing
