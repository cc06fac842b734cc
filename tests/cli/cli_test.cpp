// opalwing-cli run as a user runs it, in a folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <array>

#include "tests/support/dx7_voice_builders.h"
#include "tests/support/log_entries.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

struct CliRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  CliRun Run(const std::string& arguments) {
    const std::string command = "cd '" + folder_.Path().string() + "' && '" OPALWING_CLI_PATH
                                "' " + arguments + " >cli.out 2>cli.err";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing::ReadFileText(folder_ / "cli.out");
    run.err = testing::ReadFileText(folder_ / "cli.err");
    std::filesystem::remove(folder_ / "cli.out");
    std::filesystem::remove(folder_ / "cli.err");
    return run;
  }
  testing::TempFolder folder_;
};

TEST_F(CliTest, ConvertsEachFileInOrderAndWritesTheLog) {
  testing::WriteFileBytes(folder_ / "Brass.syx", testing::MakeSingleVoiceMessage("BRASS 1"));
  testing::WriteFileBytes(folder_ / "Factory.syx", testing::MakeBankMessage());
  const CliRun run = Run("Brass.syx Factory.syx");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string first =
      "\r\n*************************\r\nConversion - Start \r\nOpening File 'Brass.syx'\r\n"
      "SysEx MIDI Channel value (1)\r\nSingle voice data dump\r\nConverting Voice : BRASS 1   \r\n"
      "Writing Files :\r\n\tDX9_Brass.syx\r\n\tDX9_Brass.txt\r\n"
      "\r\n======================================================\r\n"
      "\r\n*************************\r\nConversion - Start \r\nOpening File 'Factory.syx'\r\n";
  EXPECT_EQ(run.out.substr(0, first.size()), first);
  EXPECT_EQ(folder_.FileNames(),
            (std::vector<std::string>{"Brass.syx", "DX9_Brass.syx", "DX9_Brass.txt",
                                      "DX9_Factory_1.syx", "DX9_Factory_1.txt",
                                      "DX9_Factory_2.syx", "DX9_Factory_2.txt", "Factory.syx",
                                      "Opalwing.log"}));
  // The log holds the opening entry, every message that standard output shows (each
  // with its zero byte) and the closing entry.
  const std::string log = testing::ReadFileText(folder_ / "Opalwing.log");
  ASSERT_EQ(log.rfind("------- Log Opened  ", 0), 0u);
  const std::size_t after_opening = log.find('\0') + 1;
  const std::size_t closing = log.rfind("\r\n=========== Log Closed ");
  ASSERT_NE(closing, std::string::npos);
  std::string messages = log.substr(after_opening, closing - after_opening);
  std::erase(messages, '\0');
  EXPECT_EQ(messages, run.out);
  EXPECT_EQ(log.back(), '\0');
}

TEST_F(CliTest, ExitStatusTellsWhetherEveryFileWasConverted) {
  testing::WriteFileBytes(folder_ / "Good.syx", testing::MakeSingleVoiceMessage("GOOD"));
  testing::WriteFileBytes(folder_ / "Text.syx", std::vector<std::uint8_t>{'h', 'i'});
  struct Case {
    const char* arguments;
    int exit_code;
  };
  for (const Case& c : {Case{"Good.syx", 0}, Case{"Missing.syx Good.syx", 1},
                        Case{"Good.syx Text.syx", 1}, Case{"", 2}, Case{"--bogus Good.syx", 2},
                        Case{"--help", 0}, Case{"--version", 0}, Case{"-- Good.syx", 0}}) {
    EXPECT_EQ(Run(c.arguments).exit_code, c.exit_code) << c.arguments;
  }
}

TEST_F(CliTest, VersionIsTheProjectVersion) {
  const CliRun run = Run("--version");
  EXPECT_EQ(run.out, "opalwing-cli " OPALWING_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, UsageGoesToStandardErrorWhenNoFileIsGiven) {
  const CliRun run = Run("");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("Usage: opalwing-cli [--help] [--version] [--dx7-cartridge] [--closest-dx9] [--changes]\n", 0),
            0u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Opalwing.log"));
}

TEST_F(CliTest, FailedFileDoesNotStopTheBatch) {
  testing::WriteFileBytes(folder_ / "Good.syx", testing::MakeSingleVoiceMessage("GOOD"));
  const CliRun run = Run("Missing.syx Good.syx");
  EXPECT_NE(run.out.find("\n***ERROR - Unable to open file 'Missing.syx'\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "DX9_Good.syx"));
}

TEST_F(CliTest, TheCartridgeOptionAddsADx7BankAndLeavesTheRestAsWithoutIt) {
  testing::WriteFileBytes(folder_ / "Factory.syx", testing::MakeBankMessage());
  const CliRun plain = Run("Factory.syx");
  const testing::Bytes dx9 = testing::ReadFileBytes(folder_ / "DX9_Factory_1.syx");
  for (const char* arguments : {"--dx7-cartridge Factory.syx", "Factory.syx --dx7-cartridge"}) {
    SCOPED_TRACE(arguments);
    std::filesystem::remove(folder_ / "DX7_Factory.syx");
    const CliRun run = Run(arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "DX7_Factory.syx").size(), 4104u);
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "DX9_Factory_1.syx"), dx9);
    // The same output as without the option, then the cartridge's own part.
    EXPECT_EQ(run.out.rfind(plain.out.substr(0, plain.out.size() - 60), 0), 0u);
    EXPECT_NE(run.out.find("\tDX7_Factory.syx\r\n\tDX7_Factory.txt\r\n"), std::string::npos);
  }
  std::filesystem::remove(folder_ / "DX7_Factory.syx");
  std::filesystem::remove(folder_ / "DX7_Factory.txt");
  EXPECT_EQ(Run("Factory.syx").out, plain.out);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DX7_Factory.syx")) << "only when asked";
}

// --distinct-cartridge writes the cartridges as --dx7-cartridge does, each without the
// voices an earlier file's cartridge (or an earlier place of its bank) holds under
// another name; a bank of none but those writes no cartridge, and the run succeeds.
TEST_F(CliTest, TheDistinctCartridgeOptionLeavesOutVoicesAnEarlierFileHolds) {
  // Factory: one voice under 32 names. Other: the same, but its voice 2 another voice.
  // Again: Factory's voice once more, under 32 other names.
  testing::WriteFileBytes(folder_ / "Factory.syx", testing::MakeBankMessage());
  testing::Bytes other = testing::MakeNamedBankMessage("Other");
  other[6 + 128 * 1 + 40] = 0x1B;  // voice 2: algorithm 4 rather than 5
  testing::WriteFileBytes(folder_ / "Other.syx", other);
  testing::WriteFileBytes(folder_ / "Again.syx", testing::MakeNamedBankMessage("Again"));
  ASSERT_EQ(Run("--dx7-cartridge Factory.syx Other.syx").exit_code, 0);
  const testing::Bytes whole[2] = {testing::ReadFileBytes(folder_ / "DX7_Factory.syx"),
                                   testing::ReadFileBytes(folder_ / "DX7_Other.syx")};
  const testing::Bytes dx9 = testing::ReadFileBytes(folder_ / "DX9_Other_2.syx");
  for (const char* name : {"DX7_Factory.syx", "DX7_Factory.txt", "DX7_Other.syx", "DX7_Other.txt"}) {
    std::filesystem::remove(folder_ / name);
  }

  const CliRun run = Run("--distinct-cartridge Factory.syx Other.syx Again.syx");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const testing::Bytes factory = testing::ReadFileBytes(folder_ / "DX7_Factory.syx");
  const testing::Bytes kept = testing::ReadFileBytes(folder_ / "DX7_Other.syx");
  ASSERT_EQ(factory.size(), 4104u);
  ASSERT_EQ(kept.size(), 4104u);
  // Slot 1 of each: the cartridge's voice 1 of Factory, voice 2 of Other; the rest filler.
  EXPECT_TRUE(std::equal(factory.begin(), factory.begin() + 6 + 128, whole[0].begin()));
  EXPECT_TRUE(std::equal(kept.begin() + 6, kept.begin() + 6 + 128, whole[1].begin() + 6 + 128));
  EXPECT_EQ(testing::Bytes(kept.begin() + 6 + 128, kept.end() - 2), testing::Bytes(128 * 31, 0x2E));
  EXPECT_EQ(testing::ReadFileText(folder_ / "DX7_Other.txt"),
            "-------------\r\n  Sysex File : DX7_Other.syx\r\n  Patch File : DX7_Other.txt\r\n-------------\r\n"
            "\r\n     Patches\r\n=================\r\n01 - Other02   \r\n");
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "DX9_Other_2.syx"), dx9) << "the DX9 banks as ever";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DX7_Again.syx"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DX7_Again.txt"));
  EXPECT_NE(run.out.find("Every voice of this bank is in a DX7 cartridge already: no cartridge written\r\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(testing::ReadFileText(folder_ / "Opalwing.log").find("no cartridge written"), std::string::npos);
}

// A cartridge that cannot be written (a folder at its name, its patch text read-only)
// fails the file as a DX9 bank would: the exit status says so, and the DX9 banks are
// written all the same.
TEST_F(CliTest, AFailedCartridgeFailsTheRun) {
  testing::WriteFileBytes(folder_ / "Factory.syx", testing::MakeBankMessage());
  for (const char* blocked : {"DX7_Factory.syx", "DX7_Factory.txt"}) {
    SCOPED_TRACE(blocked);
    std::filesystem::remove(folder_ / blocked);
    std::filesystem::create_directory(folder_ / blocked);
    const CliRun run = Run("--dx7-cartridge Factory.syx");
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find(std::string("Unable to create output file ") + (folder_ / blocked).string()),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder_ / "DX9_Factory_2.txt"));
    std::filesystem::remove(folder_ / blocked);
  }
  std::filesystem::remove(folder_ / "DX7_Factory.syx");
  EXPECT_EQ(Run("--dx7-cartridge Factory.syx").exit_code, 0);
}

// A bank whose voices a DX9 holds exactly (every envelope value at an end of its
// scale, no level scaling, a flat pitch envelope, ratio 1.00) but two: voice 2 has
// waveform W3 on OP2, voice 32 a reverb rate of 3 and velocity sensitivity 2 on OP1.
// The offsets are the bank record's; operators are stored OP4, OP2, OP3, OP1.
testing::Bytes BankWithTwoChangedVoices(const std::string& second_name = "Voice 02") {
  testing::Bytes data;
  for (int v = 0; v < 32; ++v) {
    char name[16];
    std::snprintf(name, sizeof name, "Voice %02d", v + 1);
    auto record = testing::MakeFourOpBankRecord(v == 1 ? second_name : name);
    for (std::size_t s = 0; s < 4; ++s) {
      const std::uint8_t envelope[6] = {31, 31, 0, 15, 15, 0};  // AR D1R D2R RR D1L, level scaling
      std::copy(std::begin(envelope), std::end(envelope), record.begin() + 10 * s);
    }
    std::fill(record.begin() + 67, record.begin() + 70, 99);
    std::fill(record.begin() + 70, record.begin() + 73, 50);
    if (v == 1) record[74 + 2 * 1] = 2 << 4;
    if (v == 31) {
      record[81] = 3;
      record[10 * 3 + 6] = 2;
    }
    data.insert(data.end(), record.begin(), record.end());
  }
  return testing::FrameMessage(0, 4, data);
}

const std::string kTwoChangedVoices =
    "Changes to voice 2 'Voice 02  ': OP2: waveform W3 became a sine\r\n"
    "Changes to voice 32 'Voice 32  ': reverb rate 3 was dropped; OP1: velocity sensitivity 2 became 0\r\n";

// The log's entries, the times of its opening and closing entries left out.
std::vector<std::string> LogWithoutTimes(const std::filesystem::path& log) {
  std::vector<std::string> entries = testing::ParseLogEntries(testing::ReadFileText(log));
  for (std::string* timed : {&entries.front(), &entries.back()}) {
    std::replace_if(timed->begin(), timed->end(), [](unsigned char c) { return std::isdigit(c) != 0; }, '#');
  }
  return entries;
}

// The change lines follow each file's messages on standard output and go nowhere else:
// the files and the log are byte for byte those of a run without the option.
TEST_F(CliTest, TheChangesOptionPrintsALinePerChangedVoiceAfterEachFileAndNothingElse) {
  testing::WriteFileBytes(folder_ / "Factory.syx", BankWithTwoChangedVoices());
  testing::WriteFileBytes(folder_ / "Second.syx", BankWithTwoChangedVoices());
  const CliRun plain = Run("Factory.syx Second.syx");
  const std::vector<std::string> plain_log = LogWithoutTimes(folder_ / "Opalwing.log");
  // The written files and the inputs; the log is compared above without its times,
  // which two runs need not share.
  const auto files_but_the_log = [this] {
    std::vector<testing::Bytes> files;
    for (const std::string& name : folder_.FileNames()) {
      if (name != "Opalwing.log") files.push_back(testing::ReadFileBytes(folder_ / name));
    }
    return files;
  };
  const std::vector<testing::Bytes> plain_files = files_but_the_log();

  const CliRun run = Run("--changes Factory.syx Second.syx");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  const std::size_t second = plain.out.find("\r\n*************************\r\nConversion - Start \r\nOpening File 'Second.syx'");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(run.out, plain.out.substr(0, second) + kTwoChangedVoices + plain.out.substr(second) + kTwoChangedVoices);
  EXPECT_EQ(LogWithoutTimes(folder_ / "Opalwing.log"), plain_log);
  EXPECT_EQ(files_but_the_log(), plain_files);

  EXPECT_EQ(Run("Factory.syx Second.syx").out, plain.out) << "only when asked";
}

// A dump that is the file at the log's name, named as itself or through a link: it is
// converted as any other, keeps its bytes and its name, and no log is written.
TEST_F(CliTest, ADumpAtTheLogsNameIsConvertedAndNeverBecomesTheLog) {
  const testing::Bytes dump = testing::MakeSingleVoiceMessage("BRASS 1");
  std::filesystem::create_directory(folder_ / "voices");
  std::filesystem::create_symlink("../Opalwing.log", folder_ / "voices" / "Brass.syx");
  for (const char* named : {"Opalwing.log", "voices/Brass.syx"}) {
    SCOPED_TRACE(named);
    testing::WriteFileBytes(folder_ / "Opalwing.log", dump);
    const CliRun run = Run(std::string("-- ") + named);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.err, std::string("opalwing-cli: '") + named + "' is the log file; converting it without a log\n");
    EXPECT_NE(run.out.find("Single voice data dump\r\nConverting Voice : BRASS 1   \r\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "Opalwing.log"), dump);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "DX9_Opalwing.syx"));
  }
  // Another file beside the dump does not change that; a run without it logs again.
  testing::WriteFileBytes(folder_ / "Other.syx", dump);
  EXPECT_EQ(Run("Other.syx Opalwing.log").err,
            "opalwing-cli: 'Opalwing.log' is the log file; converting it without a log\n");
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "Opalwing.log"), dump);
  EXPECT_EQ(Run("Other.syx").err, "");
  EXPECT_EQ(testing::ReadFileText(folder_ / "Opalwing.log").rfind("------- Log Opened", 0), 0u);
}

// A log that stops taking entries (here a file size limit of 1024 bytes, which the
// small outputs stay under): every message still reaches standard output, each lost
// entry is said on standard error on a line of its own, and the run fails.
TEST_F(CliTest, ALogThatCannotBeWrittenIsSaidOnStandardErrorAndFailsTheRun) {
  std::string names;
  for (const char* name : {"A.syx", "B.syx", "C.syx", "D.syx", "E.syx", "F.syx"}) {
    testing::WriteFileBytes(folder_ / name, testing::MakeSingleVoiceMessage("BRASS 1"));
    names += std::string(" ") + name;
  }
  const CliRun unlimited = Run(names);
  ASSERT_EQ(unlimited.exit_code, 0);
  // SIGXFSZ ignored, so that a write past the limit fails (EFBIG) instead of ending it.
  // Standard output and error go through pipes to writers outside the limit.
  const std::string command = "cd '" + folder_.Path().string() + "' && ((trap '' XFSZ; ulimit -f 1; '"
                              OPALWING_CLI_PATH "'" + names +
                              " 3>&-; echo $? >cli.status) 2>&1 1>&3 | cat >cli.err) 3>&1 | cat >cli.out";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string out = testing::ReadFileText(folder_ / "cli.out");
  const std::string err = testing::ReadFileText(folder_ / "cli.err");
  EXPECT_EQ(testing::ReadFileText(folder_ / "cli.status"), "1\n");
  EXPECT_EQ(out, unlimited.out) << "the messages alone, none joined to a notice";
  ASSERT_FALSE(err.empty());
  std::string lines = err;
  for (std::size_t at; (at = lines.find("** Unable to write to log file\n")) != std::string::npos;) {
    lines.erase(at, 31);
  }
  EXPECT_EQ(lines, "") << err;
  EXPECT_LE(testing::ReadFileBytes(folder_ / "Opalwing.log").size(), 1024u);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "DX9_F.syx"));
}

// An output that cannot be written is named on standard output in the window's words,
// which give no cause; standard error then says why, in the system's words.
TEST_F(CliTest, AFailedOutputsCauseIsSaidOnStandardError) {
  testing::WriteFileBytes(folder_ / "Brass.syx", testing::MakeSingleVoiceMessage("BRASS 1"));
  std::filesystem::create_directory(folder_ / "DX9_Brass.syx");
  CliRun run = Run("Brass.syx");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "opalwing-cli: cannot write '" + (folder_ / "DX9_Brass.syx").string() + "': Is a directory\n");
  std::filesystem::remove(folder_ / "DX9_Brass.syx");
  testing::WriteFileBytes(folder_ / "DX9_Brass.txt", testing::Bytes{'o', 'l', 'd'});
  std::filesystem::permissions(folder_ / "DX9_Brass.txt", std::filesystem::perms::owner_read);
  run = Run("Brass.syx");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "opalwing-cli: cannot write '" + (folder_ / "DX9_Brass.txt").string() + "': Permission denied\n");
  EXPECT_NE(run.out.find("**** Unable to create output file " + (folder_ / "DX9_Brass.txt").string() + "\r\n"),
            std::string::npos);
}

// With the cartridge, each cartridge voice has a line of its own after the DX9 voices',
// saying what the translation by sound could not keep; with --closest-dx9 the DX9
// voices' lines are that translation's.
TEST_F(CliTest, TheChangesOfTheTranslationBySoundAreLinesOfTheirOwn) {
  testing::WriteFileBytes(folder_ / "Factory.syx", BankWithTwoChangedVoices());
  const CliRun cartridge = Run("--dx7-cartridge --changes Factory.syx");
  EXPECT_EQ(cartridge.exit_code, 0);
  const std::size_t dx9_line = cartridge.out.find(kTwoChangedVoices);
  const std::size_t cartridge_line = cartridge.out.find("Changes to cartridge voice 2 'Voice 02  ': ");
  ASSERT_NE(dx9_line, std::string::npos) << cartridge.out;
  ASSERT_NE(cartridge_line, std::string::npos) << cartridge.out;
  EXPECT_LT(dx9_line, cartridge_line);
  const std::string line = cartridge.out.substr(cartridge_line, cartridge.out.find("\r\n", cartridge_line) - cartridge_line);
  // W3, the sine's first half: its second harmonic 7.4 dB under the first.
  EXPECT_NE(line.find("OP2: W3 kept as a sine: harmonics 2 missing"), std::string::npos) << line;

  const CliRun closest = Run("--closest-dx9 --changes Factory.syx");
  EXPECT_EQ(closest.exit_code, 0);
  EXPECT_EQ(closest.out.find("Changes to cartridge voice"), std::string::npos);
  EXPECT_NE(closest.out.find("OP1: velocity sensitivity not kept: "), std::string::npos) << closest.out;
}

// A drop box: a folder the user may create files in and pass through, but not list
// (mode 1733, or 0300 for the owner). Run as root, the program is run as nobody, since
// root may list any folder.
TEST_F(CliTest, WritesItsOutputsInAFolderItMayNotList) {
  const bool root = ::geteuid() == 0;
  const std::filesystem::path drop = folder_ / "drop";
  std::filesystem::create_directory(drop);
  testing::WriteFileBytes(drop / "Bank.syx", testing::MakeBankMessage());
  std::filesystem::permissions(drop, root ? static_cast<std::filesystem::perms>(01733)
                                          : std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
  const std::string as_user = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = "cd '" + drop.string() + "' && " + as_user + "'" OPALWING_CLI_PATH "' Bank.syx >/dev/null";
  const int status = std::system(command.c_str());
  std::filesystem::permissions(drop, std::filesystem::perms::owner_all);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const char* name : {"DX9_Bank_1.syx", "DX9_Bank_2.syx", "Opalwing.log"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(drop / name)) << name;
  }
}

// An earlier output or log that this user may not write (root's, mode 0644) in a
// folder that anyone may write in is left as it is, though a rename over it would
// succeed: run as nobody, since root may write any file. The other output is written;
// the run goes on without a log.
TEST_F(CliTest, AnOutputThisUserMayNotWriteIsLeftAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming nobody needs root";
  const std::filesystem::path shared = folder_ / "shared";
  std::filesystem::create_directory(shared);
  testing::WriteFileBytes(shared / "Brass.syx", testing::MakeSingleVoiceMessage("BRASS 1"));
  testing::WriteFileBytes(shared / "DX9_Brass.syx", testing::Bytes{'r', 'o', 'o', 't'});
  testing::WriteFileBytes(shared / "Opalwing.log", testing::Bytes{'l', 'o', 'g'});
  for (const char* roots : {"DX9_Brass.syx", "Opalwing.log"}) {
    std::filesystem::permissions(shared / roots, static_cast<std::filesystem::perms>(0644));
  }
  std::filesystem::permissions(folder_.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(shared, std::filesystem::perms::all);
  const std::string command = "cd '" + shared.string() + "' && setpriv --reuid=65534 --regid=65534 --clear-groups '"
                              OPALWING_CLI_PATH "' Brass.syx >cli.out 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = testing::ReadFileText(shared / "cli.out");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << out;
  EXPECT_NE(out.find("Unable to create output file " + (shared / "DX9_Brass.syx").string() + "\r\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(testing::ReadFileBytes(shared / "DX9_Brass.syx"), (testing::Bytes{'r', 'o', 'o', 't'}));
  EXPECT_EQ(testing::ReadFileBytes(shared / "Opalwing.log"), (testing::Bytes{'l', 'o', 'g'}));
  EXPECT_TRUE(std::filesystem::is_regular_file(shared / "DX9_Brass.txt"));
}

// A file name that holds an escape sequence (one that would set a terminal's title)
// is shown with its control characters made visible on a terminal (standard output
// under script(1), a pseudo-terminal), and kept byte for byte when redirected and in
// the log.
TEST_F(CliTest, ControlCharactersInNamesAreMadeVisibleOnATerminalOnly) {
  const std::string name = "Bad\x1B]0;pwned\x07.syx";
  testing::WriteFileBytes(folder_ / name, testing::MakeSingleVoiceMessage("ONE"));
  const std::string on_terminal_command = "cd '" + folder_.Path().string() + "' && script -qec \"'" OPALWING_CLI_PATH
                                          "' Bad*.syx\" /dev/null >tty.out 2>&1";
  ASSERT_EQ(std::system(on_terminal_command.c_str()), 0);
  const std::string on_terminal = testing::ReadFileText(folder_ / "tty.out");
  std::filesystem::remove(folder_ / "tty.out");
  EXPECT_NE(on_terminal.find("Bad\\x1B]0;pwned\\x07.syx"), std::string::npos) << on_terminal;
  EXPECT_EQ(on_terminal.find('\x1B'), std::string::npos) << "no escape reaches the terminal";
  EXPECT_EQ(on_terminal.find('\x07'), std::string::npos);

  const CliRun redirected = Run("Bad*.syx");
  EXPECT_EQ(redirected.exit_code, 0);
  EXPECT_NE(redirected.out.find("'" + name + "'"), std::string::npos) << "the bytes themselves";
  EXPECT_NE(testing::ReadFileText(folder_ / "Opalwing.log").find("'" + name + "'"), std::string::npos);
}

// A CR or an LF in a name would overwrite its line or split the message on a
// terminal: both are escaped there, the pair CR LF too, while the messages' own line
// ends stay (the terminal shows each LF as CR LF); redirected, the bytes are kept.
TEST_F(CliTest, LineBreaksInNamesAreMadeVisibleOnATerminalOnly) {
  struct Case {
    std::string file;
    std::string voice;
    std::string shown;  // on the terminal
    std::string kept;   // redirected
  };
  const Case cases[] = {
      {"Over\rwrite\nsplit.syx", "ONE", "Opening File 'Over\\x0Dwrite\\x0Asplit.syx'\r\n",
       "'Over\rwrite\nsplit.syx'"},
      {"Pair\r\nend.syx", "ONE", "Opening File 'Pair\\x0D\\x0Aend.syx'\r\n", "'Pair\r\nend.syx'"},
      {"Voice.syx", "Two\r\nLine", "Converting Voice : Two\\x0D\\x0ALine \r\n", "Converting Voice : Two\r\nLine \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    testing::WriteFileBytes(folder_ / c.file, testing::MakeSingleVoiceMessage(c.voice));
    // The name goes through a glob, so that no CR or LF has to pass through the shell.
    const std::string glob = c.file.substr(0, 2) + "*.syx";
    const std::string command = "cd '" + folder_.Path().string() + "' && script -qec \"'" OPALWING_CLI_PATH "' " +
                                glob + "\" /dev/null >tty.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string on_terminal = testing::ReadFileText(folder_ / "tty.out");
    std::filesystem::remove(folder_ / "tty.out");
    // The terminal puts a CR before every LF it is given.
    for (std::size_t at; (at = on_terminal.find("\r\r\n")) != std::string::npos;) on_terminal.erase(at, 1);
    EXPECT_NE(on_terminal.find(c.shown), std::string::npos) << on_terminal;
    EXPECT_NE(on_terminal.find("\r\nConversion - Start \r\n"), std::string::npos);
    for (std::size_t at = on_terminal.find('\r'); at != std::string::npos; at = on_terminal.find('\r', at + 1)) {
      EXPECT_EQ(on_terminal[at + 1], '\n') << "a CR that is no line end at " << at;
    }
    EXPECT_NE(Run(glob).out.find(c.kept), std::string::npos) << "the bytes themselves";
    EXPECT_NE(testing::ReadFileText(folder_ / "Opalwing.log").find(c.kept), std::string::npos);
    std::filesystem::remove(folder_ / c.file);
  }
}

// A voice name is outside input too: its change line reaches a terminal with the
// control characters made visible, as every message does.
TEST_F(CliTest, ChangeLinesShowControlCharactersInVoiceNamesVisiblyOnATerminal) {
  testing::WriteFileBytes(folder_ / "Bank.syx", BankWithTwoChangedVoices("Esc\x1B[31m"));
  const std::string command = "cd '" + folder_.Path().string() + "' && script -qec \"'" OPALWING_CLI_PATH
                              "' --changes Bank.syx\" /dev/null >tty.out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string on_terminal = testing::ReadFileText(folder_ / "tty.out");
  EXPECT_NE(on_terminal.find("Changes to voice 2 'Esc\\x1B[31m  ': OP2: waveform W3 became a sine"), std::string::npos)
      << on_terminal;
  EXPECT_EQ(on_terminal.find('\x1B'), std::string::npos) << "no escape reaches the terminal";
}


namespace every_dump {

struct EveryDumpCase {
  const char* file;
  testing::Bytes bytes;
  std::vector<std::string> outputs;   // beside the input and the log
  const char* summary;                // the run's last message
  int exit_code;
};

// count voice messages of nothing but their frame, one after another.
testing::Bytes Tiny(int count) {
  testing::Bytes file;
  for (int i = 0; i < count; ++i) file.insert(file.end(), {0xF0, 0x43, 0x00, 0x03, 0xF7});
  return file;
}

std::vector<EveryDumpCase> MadeFiles() {
  using testing::Bytes;
  using testing::Joined;
  const Bytes alpha = testing::MakeNamedBankMessage("Alpha");
  const Bytes beta = testing::MakeNamedBankMessage("Beta ");
  const Bytes single = testing::MakeSingleVoiceMessage("SOLO");
  const Bytes combined = testing::MakeCombinedDump(std::array<std::uint8_t, kAdditionalBlockBytes>{}, "PAIR");
  const Bytes performance = testing::MakeTx81zPerformanceMessage();
  const Bytes system{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x0A, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'S', '0', 0x00, 0xF7};
  const Bytes foreign = testing::MakeForeignMessage(1000);
  const Bytes dx7 = testing::MakeDx7BankMessage();
  const Bytes cut_alpha(alpha.begin(), alpha.begin() + 2000);
  return {
      {"Alldata.syx", Joined({alpha, performance, system}),
       {"DX9_Alldata_d1_1.syx", "DX9_Alldata_d1_1.txt", "DX9_Alldata_d1_2.syx", "DX9_Alldata_d1_2.txt"},
       "\r\nFile held 1 voice dump; converted: 1\r\n", 0},
      {"Library.syx", Joined({alpha, beta, single}),
       {"DX9_Library_d1_1.syx", "DX9_Library_d1_1.txt", "DX9_Library_d1_2.syx", "DX9_Library_d1_2.txt",
        "DX9_Library_d2_1.syx", "DX9_Library_d2_1.txt", "DX9_Library_d2_2.syx", "DX9_Library_d2_2.txt",
        "DX9_Library_d3.syx", "DX9_Library_d3.txt"},
       "\r\nFile held 3 voice dumps; converted: 1-3\r\n", 0},
      {"Seven.syx", Joined({foreign, dx7}), {}, "\r\nFile held 1 voice dump; listed: 1\r\n", 0},
      {"Junk.syx", Joined({Bytes{0x00, 0x12, 0xFE}, single, Bytes{0x7F, 0xF7, 0x43}, combined, Bytes{0xF0}}),
       {"DX9_Junk_d1.syx", "DX9_Junk_d1.txt", "DX9_Junk_d2.syx", "DX9_Junk_d2.txt"},
       "\r\nFile held 2 voice dumps; converted: 1, 2\r\n", 0},
      {"Zero.mid", testing::MakeMidiFile(0, {Joined({testing::MidiSysexEvents(beta, 256), testing::MidiSysexEvents(single, 40)})}),
       {"DX9_Zero_d1_1.syx", "DX9_Zero_d1_1.txt", "DX9_Zero_d1_2.syx", "DX9_Zero_d1_2.txt", "DX9_Zero_d2.syx",
        "DX9_Zero_d2.txt"},
       "\r\nFile held 2 voice dumps; converted: 1, 2\r\n", 0},
      {"One.mid", testing::MakeMidiFile(1, {Bytes{}, testing::MidiSysexEvents(dx7, 1000), testing::MidiSysexEvents(beta, 4200)}),
       {"DX9_One_d2_1.syx", "DX9_One_d2_1.txt", "DX9_One_d2_2.syx", "DX9_One_d2_2.txt"},
       "\r\nFile held 2 voice dumps; converted: 2; listed: 1\r\n", 0},
      {"Cut.mid", testing::MakeMidiFile(1, {testing::MidiSysexEvents(cut_alpha, 5000), testing::MidiSysexEvents(single, 5000)}),
       {"DX9_Cut_d2.syx", "DX9_Cut_d2.txt"}, "\r\nFile held 2 voice dumps; converted: 2; not converted: 1\r\n", 1},
      {"None.syx", Joined({foreign, performance}), {}, "**** No Yamaha voice dump found in the file\r\n", 1},
      {"Tiny.syx", Tiny(3000), {},
       "**** The file holds more than 1024 voice dumps; only the first 1024 are read\r\n"
       "\r\nFile held 1024 voice dumps; not converted: 1-1024\r\n", 1},
      {"Some.syx", Joined({single, single, Tiny(1), single, single, single, Tiny(1)}),
       {"DX9_Some_d1.syx", "DX9_Some_d1.txt", "DX9_Some_d2.syx", "DX9_Some_d2.txt", "DX9_Some_d4.syx",
        "DX9_Some_d4.txt", "DX9_Some_d5.syx", "DX9_Some_d5.txt", "DX9_Some_d6.syx", "DX9_Some_d6.txt"},
       "\r\nFile held 7 voice dumps; converted: 1, 2, 4-6; not converted: 3, 7\r\n", 1},
  };
}

}  // namespace every_dump

TEST_F(CliTest, EveryDumpOfAFileIsConvertedUnderItsPosition) {
  for (const every_dump::EveryDumpCase& c : every_dump::MadeFiles()) {
    SCOPED_TRACE(c.file);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / c.file, c.bytes);
    const std::string command = "cd '" + folder.Path().string() + "' && '" OPALWING_CLI_PATH "' --every-dump " +
                                c.file + " >cli.out 2>cli.err";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit_code);
    const std::string out = testing::ReadFileText(folder / "cli.out");
    EXPECT_TRUE(out.ends_with(c.summary))
        << out.substr(out.size() > 400 ? out.size() - 400 : 0);
    std::vector<std::string> expected = c.outputs;
    expected.insert(expected.end(), {c.file, "Opalwing.log", "cli.err", "cli.out"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.FileNames(), expected);
  }
}

TEST_F(CliTest, EachDumpsOutputsHoldItsOwnVoices) {
  testing::WriteFileBytes(folder_ / "Two.syx", testing::Joined({testing::MakeNamedBankMessage("Alpha"),
                                                                 testing::MakeNamedBankMessage("Beta ")}));
  ASSERT_EQ(Run("--every-dump Two.syx").exit_code, 0);
  const std::string first = testing::ReadFileText(folder_ / "DX9_Two_d1_2.txt");
  const std::string second = testing::ReadFileText(folder_ / "DX9_Two_d2_1.txt");
  EXPECT_NE(first.find("Alpha32"), std::string::npos) << first;
  EXPECT_EQ(first.find("Beta"), std::string::npos) << first;
  EXPECT_NE(second.find("Beta 01"), std::string::npos) << second;
  EXPECT_EQ(second.find("Alpha"), std::string::npos) << second;
  // What each DX9 voice does not keep is said of its dump's voice.
  const CliRun changes = Run("--every-dump --changes Two.syx");
  EXPECT_NE(changes.out.find("Changes to dump 1, voice 32 'Alpha32   ': "), std::string::npos);
  EXPECT_NE(changes.out.find("Changes to dump 2, voice 1 'Beta 01   ': "), std::string::npos);
  // Without the option the first message decides, as always.
  const CliRun plain = Run("Two.syx");
  EXPECT_NE(plain.out.find("Bulk voice data dump"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "DX9_Two_1.syx"));
}

}  // namespace
}  // namespace opalwing
