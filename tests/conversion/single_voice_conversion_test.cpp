#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "tests/support/case_names.h"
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
  ASSERT_FALSE(ConvertFile(input).Failed());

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

// A name byte of 80 hex or above is shown as the character with that code, while the
// patch file carries the byte itself.
TEST_F(SingleVoiceConversionTest, HighNameBytesAreShownAsTheirCharactersAndWrittenRaw) {
  auto record = testing::MakeFourOpSingleRecord("YEN");
  record[77 + 3] = 0xA5;
  record[77 + 4] = 0x80;
  record[77 + 5] = 0xFF;
  const auto input = Write(testing::FrameMessage(0, 3, record), "Yen.syx");
  ConvertFile(input);
  EXPECT_NE(pane_->Text().find("Converting Voice : YEN\xC2\xA5\xC2\x80\xC3\xBF    \r\n"),
            std::string::npos)
      << pane_->Text();
  const std::string patch = testing::ReadFileText(folder_ / "DX9_Yen.txt");
  EXPECT_TRUE(patch.ends_with(" Patch Name: YEN\xA5\x80\xFF    \r\n")) << patch;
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

// Paths of exactly 1023 units are taken, 1024 are not: the input's final path, and
// the output path made from it.
struct PathBoundCase {
  const char* what;
  std::size_t folder_length;
  const char* input_name;
  const char* message;  // nothing when the files are written
};

const std::string kLongExtension = "B." + std::string(20, 'x') + ".syx";  // 26 characters

const PathBoundCase kPathBoundCases[] = {
    {"input of 1023 units", 1023 - 27, kLongExtension.c_str(), nullptr},
    {"input of 1024 units", 1024 - 27, kLongExtension.c_str(),
     "**** Full path of the input file is too long, no files written\r\n"},
    // "DX9_Brass.syx" and its separator add 14 units to the folder.
    {"output of 1023 units", 1023 - 14, "Brass.syx", nullptr},
    {"output of 1024 units", 1024 - 14, "Brass.syx",
     "**** Output file path would be too long, no files written\r\n"},
};

void PrintTo(const PathBoundCase& c, std::ostream* out) { *out << c.what; }

class PathBound : public SingleVoiceConversionTest,
                  public ::testing::WithParamInterface<PathBoundCase> {};

TEST_P(PathBound, IsTakenUpTo1023UnitsAndReportedBeyond) {
  const PathBoundCase& c = GetParam();
  const auto folder = testing::MakeDeepFolder(folder_.Path(), c.folder_length);
  ASSERT_EQ(folder.native().size(), c.folder_length);
  const auto input = folder / c.input_name;
  testing::WriteFileBytes(input, testing::MakeSingleVoiceMessage("BRASS 1"));
  const ConversionResult result = ConvertFile(input);
  const auto files = std::distance(std::filesystem::directory_iterator(folder),
                                   std::filesystem::directory_iterator());
  if (c.message == nullptr) {
    EXPECT_EQ(result.ending, ConversionEnding::kConverted) << pane_->Text();
    EXPECT_EQ(files, 3);
  } else {
    EXPECT_EQ(result.ending, ConversionEnding::kOutputNotNamed);
    EXPECT_TRUE(result.written_files.empty());
    EXPECT_NE(pane_->Text().find(std::string("Single voice data dump\r\n") + c.message),
              std::string::npos)
        << pane_->Text();
    EXPECT_EQ(files, 1) << "nothing written";
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheBound, PathBound, ::testing::ValuesIn(kPathBoundCases),
                         testing::NameFromWhat());

#endif

}  // namespace
}  // namespace opalwing
