#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

#include "reporting/message_sink.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

constexpr char kBanner[] = "\r\n*************************\r\nConversion - Start \r\n";

class ConversionRunTest : public ::testing::Test {
 protected:
  // Converts bytes written to name and gives the pane's text after the opening line.
  std::string Run(const Bytes& bytes, const std::string& name = "Input.syx") {
    const auto path = folder_ / name;
    testing::WriteFileBytes(path, bytes);
    const std::size_t before = pane_->Text().size();
    result_ = ConvertFile(path);
    const std::string opening = std::string(kBanner) + "Opening File '" + path.string() + "'\r\n";
    const std::string text = pane_->Text().substr(before);
    EXPECT_EQ(text.substr(0, opening.size()), opening);
    return text.substr(std::min(opening.size(), text.size()));
  }

  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
  ConversionResult result_;
};

struct EnvelopeCase {
  const char* what;
  Bytes bytes;
  const char* expected_after_opening;
};

class EnvelopeTest : public ConversionRunTest,
                     public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(EnvelopeTest, ReportsExactlyThisAndWritesNothing) {
  EXPECT_EQ(Run(GetParam().bytes), GetParam().expected_after_opening);
  EXPECT_TRUE(result_.Failed());
  EXPECT_EQ(folder_.FileNames(), std::vector<std::string>{"Input.syx"});
}

Bytes WithByte(Bytes bytes, std::size_t offset, std::uint8_t value) {
  bytes[offset] = value;
  return bytes;
}

Bytes Truncated(Bytes bytes, std::size_t size, std::uint8_t last = 0xF7) {
  bytes.resize(size);
  bytes.back() = last;
  return bytes;
}

const Bytes kSingle = testing::MakeSingleVoiceMessage("BRASS 1");
const Bytes kBank = testing::MakeBankMessage();

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"empty file", {}, "**** Not a MIDI Sysex file\r\n"},
        EnvelopeCase{"text file", {'h', 'e', 'l', 'l', 'o'}, "**** Not a MIDI Sysex file\r\n"},
        EnvelopeCase{"other maker", WithByte(kSingle, 1, 0x42), "**** Not a Yamaha SysEx File\r\n"},
        EnvelopeCase{"F0 alone", {0xF0}, "**** Not a Yamaha SysEx File\r\n"},
        EnvelopeCase{"channel byte 16", WithByte(kSingle, 2, 16),
                     "**** Invalid Midi channel in Sysex file\r\n"},
        EnvelopeCase{"channel byte 0x80", WithByte(kSingle, 2, 0x80),
                     "**** Invalid Midi channel in Sysex file\r\n"},
        EnvelopeCase{"F0 43 alone", {0xF0, 0x43},
                     "**** Invalid Midi channel in Sysex file\r\n"},
        EnvelopeCase{"no F7 at the end", WithByte(kSingle, 100, 0xF6),
                     "SysEx MIDI Channel value (1)\r\nInvalid Sysex File (incorrect last byte)\r\n"},
        EnvelopeCase{"format 5", WithByte(kSingle, 3, 5),
                     "SysEx MIDI Channel value (1)\r\nInvalid Voice Dump format\r\n"},
        EnvelopeCase{"format byte missing", {0xF0, 0x43, 0x0F},
                     "SysEx MIDI Channel value (16)\r\nInvalid Sysex File (incorrect last byte)\r\n"},
        EnvelopeCase{"short single voice", Truncated(kSingle, 100),
                     "SysEx MIDI Channel value (1)\r\nSingle voice data dump\r\n"
                     "**** File size (100) is too small for this voice dump\r\n"},
        EnvelopeCase{"short bank", Truncated(kBank, 4103),
                     "SysEx MIDI Channel value (1)\r\nBulk voice data dump\r\n"
                     "**** File size (4103) is too small for this voice dump\r\n"},
        EnvelopeCase{"short DX7 voice", Truncated(WithByte(kSingle, 3, 0), 101),
                     "SysEx MIDI Channel value (1)\r\nOriginal DX single voice dump (DX7/DX9)\r\n"
                     "**** File size (101) is too small for this voice dump\r\n"},
        EnvelopeCase{"short DX7 bank", Truncated(WithByte(kBank, 3, 9), 4000),
                     "SysEx MIDI Channel value (1)\r\n"
                     "Origingal DX bulk voice dump (DX7/9)\r\nDisplaying settings\r\n"
                     "**** File size (4000) is too small for this voice dump\r\n"},
        EnvelopeCase{"minimal message of format 3", {0xF0, 0x43, 0x00, 0x03, 0xF7},
                     "SysEx MIDI Channel value (1)\r\nSingle voice data dump\r\n"
                     "**** File size (5) is too small for this voice dump\r\n"}),
    testing::NameFromWhat());

TEST_F(ConversionRunTest, SingleVoiceOnChannel16IsAnnouncedThenConverted) {
  const std::string text = Run(testing::MakeSingleVoiceMessage("BRASS 1", 15), "Brass.syx");
  EXPECT_EQ(text.rfind("SysEx MIDI Channel value (16)\r\nSingle voice data dump\r\n"
                       "Converting Voice : BRASS 1   \r\n",
                       0),
            0u)
      << text;
  EXPECT_FALSE(result_.Failed());
  EXPECT_EQ(folder_.FileNames(),
            (std::vector<std::string>{"Brass.syx", "DX9_Brass.syx", "DX9_Brass.txt"}));
}

TEST_F(ConversionRunTest, MissingFileReportsOpenFailureAndTheNextRunStillWorks) {
  const auto missing = folder_ / "Gone.syx";
  EXPECT_TRUE(ConvertFile(missing).Failed());
  EXPECT_EQ(pane_->Text(), std::string(kBanner) + "Opening File '" + missing.string() +
                               "'\r\n\n***ERROR - Unable to open file '" + missing.string() +
                               "'\r\n");
  Run(kSingle, "Next.syx");
  EXPECT_FALSE(result_.Failed());
}

TEST_F(ConversionRunTest, OnlyTheFirst32768BytesAreRead) {
  Bytes big = kSingle;
  big.resize(40000, 0);
  big[32767] = 0xF7;  // the last byte read decides; the file's real end does not
  big.back() = 0x00;
  Run(big);
  EXPECT_FALSE(result_.Failed());
  big[32767] = 0x00;
  big.back() = 0xF7;
  EXPECT_EQ(Run(big, "Other.syx"),
            "SysEx MIDI Channel value (1)\r\nInvalid Sysex File (incorrect last byte)\r\n");
}

TEST_F(ConversionRunTest, SeveralMessagesAreJudgedByTheFirstHeaderAndTheLastByte) {
  Bytes two = kSingle;
  const Bytes bank = testing::MakeBankMessage(3);
  two.insert(two.end(), bank.begin(), bank.end());
  const std::string text = Run(two, "Two.syx");
  EXPECT_EQ(text.rfind("SysEx MIDI Channel value (1)\r\nSingle voice data dump\r\n", 0), 0u)
      << text;
  EXPECT_FALSE(result_.Failed());
  EXPECT_EQ(folder_.FileNames(),
            (std::vector<std::string>{"DX9_Two.syx", "DX9_Two.txt", "Two.syx"}));
}

TEST_F(ConversionRunTest, Dx7BankIsListedVoiceByVoiceAndNothingIsWritten) {
  testing::TempFolder log_folder;
  testing::ScopedWorkingDirectory in_log_folder(log_folder.Path());
  const auto path = folder_ / "Dx7.syx";
  testing::WriteFileBytes(path, WithByte(kBank, 3, 9));
  OpenLog();
  EXPECT_FALSE(ConvertFile(path).Failed());
  CloseLog();
  EXPECT_EQ(folder_.FileNames(), std::vector<std::string>{"Dx7.syx"});
  // 32 voices of 26 line breaks overflow the pane once; the log keeps every line.
  EXPECT_EQ(pane_->ClearCount(), 1);
  const std::string text = testing::ReadFileText(log_folder / "Opalwing.log");
  std::size_t previous = 0;
  for (int voice = 1; voice <= 32; ++voice) {
    char label[8];
    std::snprintf(label, sizeof label, "[%02d] ", voice);
    const std::size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    EXPECT_GT(at, previous);
    previous = at;
  }
}

}  // namespace
}  // namespace opalwing
