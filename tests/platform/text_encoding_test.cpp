#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

namespace opalwing::platform {
namespace {

TEST(TextEncoding, VoiceNameBytesShowAsTheCharacterOfTheSameCode) {
  EXPECT_EQ(Latin1ToUtf8("A\xA5z"), "A\xC2\xA5z");
  EXPECT_EQ(Latin1ToUtf8(std::string("\x7F\xFF", 2)), "\x7F\xC3\xBF");
}

#ifndef _WIN32
TEST(TextEncoding, InvalidBytesInALinuxPathShowAsReplacementCharacters) {
  const std::filesystem::path path(std::string("/tmp/Caf\xE9/\xC3\xA9t\xC3.syx"));
  EXPECT_EQ(PathToUtf8(path), "/tmp/Caf\xEF\xBF\xBD/\xC3\xA9t\xEF\xBF\xBD.syx");
}
#endif

struct CutCase {
  const char* what;
  std::string text;
  std::size_t max_bytes;
  std::string expected;
};

class CutAtCharacterBoundaryTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtCharacterBoundaryTest, NeverEndsInsideAUtf8Character) {
  EXPECT_EQ(std::string(CutAtCharacterBoundary(GetParam().text, GetParam().max_bytes)),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutAtCharacterBoundaryTest,
    ::testing::Values(CutCase{"fits", "abc", 3, "abc"},
                      CutCase{"ascii", "abcdef", 4, "abcd"},
                      CutCase{"inside two-byte", "ab\xC3\xA9", 3, "ab"},
                      CutCase{"after two-byte", "ab\xC3\xA9z", 4, "ab\xC3\xA9"},
                      CutCase{"inside three-byte", "a\xE2\x82\xAC", 3, "a"},
                      CutCase{"inside four-byte", "a\xF0\x9F\x8E\xB9", 4, "a"},
                      CutCase{"raw name byte stays", "ab\xA5\xA5", 3, "ab\xA5"}),
    opalwing::testing::NameFromWhat());

TEST(TextEncoding, MessagesAreBoundedInUtf16Units) {
  const std::string euro = "\xE2\x82\xAC";       // one unit
  const std::string piano = "\xF0\x9F\x8E\xB9";  // two units
  EXPECT_EQ(std::string(CutToUtf16Units(euro + euro + euro, 2)), euro + euro);
  EXPECT_EQ(std::string(CutToUtf16Units("a" + piano, 2)), "a");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("a" + euro + piano)), "a" + euro + piano);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace opalwing::platform
