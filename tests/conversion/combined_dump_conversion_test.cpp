#include <gtest/gtest.h>

#include "tests/support/case_names.h"

#include "conversion/conversion_run.h"
#include "tests/support/memory_pane.h"
#include "tests/support/sysex_assertions.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

constexpr char kOuterLines[] = "SysEx MIDI Channel value (1)\r\n2GEN Single voice (DX11/TX81Z)\r\n";

std::array<std::uint8_t, 23> FineBlock() {
  std::array<std::uint8_t, 23> block{};
  block[2] = 8;    // OP4 fine 8
  block[17] = 15;  // OP1 fine 15
  return block;
}

class CombinedDumpTest : public ::testing::Test {
 protected:
  std::string Run(const Bytes& bytes) {
    const auto path = folder_ / "Filter.syx";
    testing::WriteFileBytes(path, bytes);
    result_ = ConvertFile(path);
    const std::string& text = pane_->Text();
    const std::size_t at = text.find(kOuterLines);
    return at == std::string::npos ? text : text.substr(at + sizeof kOuterLines - 1);
  }
  testing::TempFolder folder_;
  testing::ScopedMemoryPane pane_;
  ConversionResult result_;
};

TEST_F(CombinedDumpTest, ConvertsInnerVoiceWithTheBlocksFineFrequencies) {
  auto block = FineBlock();
  Bytes dump = testing::MakeCombinedDump(block, "FilterBass", 0);
  dump[39] ^= 0x11;  // a wrong checksum in the first message is not looked at
  const std::string text = Run(dump);
  EXPECT_EQ(text.rfind("SysEx MIDI Channel value (1)\r\n"
                       "Single voice data found in 2Gen dump - converting\r\n"
                       "Converting Voice : FilterBass\r\n",
                       0),
            0u)
      << text;
  EXPECT_FALSE(result_.Failed());
  const Bytes sysex = testing::ReadFileBytes(folder_ / "DX9_Filter.syx");
  ASSERT_EQ(sysex.size(), 163u);
  EXPECT_TRUE(testing::IsWellFormedSysex(sysex));
  // The builder's voice has algorithm 5 and frequency number 4 everywhere: OP4
  // (block 0) gets 1.50 = coarse 1 fine 50, OP1 (block 3) 1.93 = coarse 1 fine 92 (the
  // double of 1.93 lies just below it).
  EXPECT_EQ(sysex[6 + 0 * 21 + 18], 1);
  EXPECT_EQ(sysex[6 + 0 * 21 + 19], 50);
  EXPECT_EQ(sysex[6 + 3 * 21 + 18], 1);
  EXPECT_EQ(sysex[6 + 3 * 21 + 19], 92);
}

struct FailureCase {
  const char* what;
  Bytes bytes;
  const char* expected;
};

Bytes Changed(std::size_t offset, std::uint8_t value) {
  auto block = FineBlock();
  Bytes dump = testing::MakeCombinedDump(block, "FilterBass");
  dump[offset] = value;
  return dump;
}

Bytes Shortened(std::size_t size) {
  auto block = FineBlock();
  Bytes dump = testing::MakeCombinedDump(block, "FilterBass");
  dump.resize(size);
  dump.back() = 0xF7;
  return dump;
}

class CombinedDumpFailureTest : public CombinedDumpTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CombinedDumpFailureTest, ReportsAndWritesNothing) {
  EXPECT_EQ(Run(GetParam().bytes), GetParam().expected);
  EXPECT_TRUE(result_.Failed());
  EXPECT_EQ(folder_.FileNames(), std::vector<std::string>{"Filter.syx"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedDumpFailureTest,
    ::testing::Values(
        FailureCase{"141 bytes", Shortened(141),
                    "**** File size (141) is too small for 2Gen Additional + Standard Voice "
                    "Params\r\n"},
        FailureCase{"header ends in F", Changed(15, 'F'),
                    "***** 2Gen voice has incorrect text header\r\n"},
        FailureCase{"one blank after LM", Changed(9, '8'),
                    "***** 2Gen voice has incorrect text header\r\n"},
        FailureCase{"inner F0 missing", Changed(41, 0x00),
                    "**** Not a MIDI Sysex file\r\n"
                    "**** Invalid SYSEX Format in 2Gen dump , aborting \r\n"},
        FailureCase{"inner channel 16", Changed(43, 16),
                    "**** Invalid Midi channel in Sysex file\r\n"
                    "**** Invalid SYSEX Format in 2Gen dump , aborting \r\n"},
        FailureCase{"inner format 4", Changed(44, 4),
                    "SysEx MIDI Channel value (1)\r\n"
                    "***** Format of 2Gen dump is incorrect, aborting \r\n"}),
    testing::NameFromWhat());

}  // namespace
}  // namespace opalwing
