#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_assertions.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

class SingleVoiceConversionTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const Bytes& bytes, const std::string& name) {
    const auto path = folder_ / name;
    testing::WriteFileBytes(path, bytes);
    return path;
  }
  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
};

TEST_F(SingleVoiceConversionTest, WritesDx9MessageAndPatchFileBesideTheInput) {
  const auto input = Write(testing::MakeSingleVoiceMessage("BRASS 1", 5), "Brass.syx");
  ASSERT_FALSE(ConvertFile(input).failed);

  EXPECT_EQ(pane_->Text(),
            "\r\n*************************\r\nConversion - Start \r\n"
            "Opening File '" + input.string() + "'\r\n"
            "SysEx MIDI Channel value (6)\r\n"
            "Single voice data dump\r\n"
            "Converting Voice : BRASS 1   \r\n"
            "Writing Files :\r\n\tDX9_Brass.syx\r\n\tDX9_Brass.txt\r\n"
            "\r\n======================================================\r\n");
  const Bytes sysex = testing::ReadFileBytes(folder_ / "DX9_Brass.syx");
  ASSERT_EQ(sysex.size(), 163u);
  EXPECT_EQ(Bytes(sysex.begin(), sysex.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B}));
  EXPECT_TRUE(testing::IsWellFormedSysex(sysex));
  EXPECT_EQ(std::string(sysex.begin() + 151, sysex.begin() + 161), "DX9. 1    ");
  EXPECT_EQ(testing::ReadFileText(folder_ / "DX9_Brass.txt"),
            "-------------\r\n  Sysex File : DX9_Brass.syx\r\n  Patch File : DX9_Brass.txt\r\n"
            "-------------\r\n Patch Name: BRASS 1   \r\n");
}

TEST_F(SingleVoiceConversionTest, NameEndsAtZeroByteAndExistingFilesAreReplaced) {
  Bytes message = testing::MakeSingleVoiceMessage("PAD");
  message[6 + 77 + 3] = 0;  // "PAD" then a zero byte inside the field
  const auto input = Write(message, "Pad.Warm.syx");
  Write(Bytes(5000, 0x55), "DX9_Pad.syx");
  ConvertFile(input);
  EXPECT_NE(pane_->Text().find("Converting Voice : PAD\r\n"), std::string::npos);
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "DX9_Pad.syx").size(), 163u);
  const std::string patch = testing::ReadFileText(folder_ / "DX9_Pad.txt");
  EXPECT_EQ(patch.substr(patch.size() - 18), " Patch Name: PAD\r\n");
}

TEST_F(SingleVoiceConversionTest, FolderInTheWayOfTheSysexFileStillWritesThePatchFile) {
  const auto input = Write(testing::MakeSingleVoiceMessage("BRASS 1"), "Brass.syx");
  std::filesystem::create_directory(folder_ / "DX9_Brass.syx");
  const ConversionResult result = ConvertFile(input);
  EXPECT_TRUE(result.failed);
  const std::string tail = "\r\n======================================================\r\n"
                           "Unable to create output file " +
                           testing::FinalPathText(folder_ / "DX9_Brass.syx") + "\r\n";
  ASSERT_GE(pane_->Text().size(), tail.size());
  EXPECT_EQ(pane_->Text().substr(pane_->Text().size() - tail.size()), tail);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "DX9_Brass.txt"));
}

#ifndef _WIN32
TEST_F(SingleVoiceConversionTest, SymbolicLinkInputWritesBesideItsTarget) {
  const auto real = Write(testing::MakeSingleVoiceMessage("BRASS 1"), "Real.syx");
  std::filesystem::create_directory(folder_ / "links");
  std::filesystem::create_symlink(real, folder_ / "links" / "Alias.syx");
  ConvertFile(folder_ / "links" / "Alias.syx");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "DX9_Real.syx"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "links" / "DX9_Alias.syx"));
}
#endif

}  // namespace
}  // namespace opalwing

namespace opalwing {
namespace {

#ifndef _WIN32  // Windows final paths carry a prefix, so the bounds fall elsewhere there
// A folder chain of about `length` characters below base.
std::filesystem::path DeepFolder(const std::filesystem::path& base, std::size_t length) {
  std::filesystem::path folder = base;
  while (folder.native().size() + 101 < length) folder /= std::string(100, 'd');
  folder /= std::string(length - folder.native().size() - 1, 'e');
  std::filesystem::create_directories(folder);
  return folder;
}

TEST_F(SingleVoiceConversionTest, PathsBeyondTheirBoundAreReportedAndNothingIsWritten) {
  struct Case {
    std::size_t folder_length;
    const char* message;
  };
  // "Brass.syx" adds 10 characters to the folder; "DX9_Brass.syx" adds 14.
  for (const Case& c :
       {Case{1020, "**** Full path of the input file is too long, no files written\r\n"},
        Case{1012, "**** Output file path would be too long, no files written\r\n"}}) {
    testing::TempFolder base;
    const auto folder = DeepFolder(base.Path(), c.folder_length);
    ASSERT_EQ(folder.native().size(), c.folder_length);
    const auto input = folder / "Brass.syx";
    testing::WriteFileBytes(input, testing::MakeSingleVoiceMessage("BRASS 1"));
    pane_->Clear();
    EXPECT_TRUE(ConvertFile(input).failed);
    EXPECT_NE(pane_->Text().find(std::string("Single voice data dump\r\n") + c.message),
              std::string::npos)
        << pane_->Text();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
  }
}

#endif

}  // namespace
}  // namespace opalwing
