#include "reporting/message_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_names.h"

namespace opalwing {
namespace {

// A message holds at most 1023 UTF-16 units and is cut between characters, never
// inside one: a character of two units that would end past the bound goes whole.
struct CutCase {
  const char* what;
  std::string text;
  std::string kept;
};

const std::string kE = "\xC3\xA9";              // one unit, two bytes
const std::string kKey = "\xF0\x9F\x8E\xB9";    // two units, four bytes

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const CutCase kCutCases[] = {
    {"1023 ASCII units kept whole", std::string(1023, 'a'), std::string(1023, 'a')},
    {"1024 ASCII units cut to 1023", std::string(1024, 'a'), std::string(1023, 'a')},
    {"1023 two-byte characters kept whole", Repeat(kE, 1023), Repeat(kE, 1023)},
    {"a surrogate pair at units 1023 and 1024 goes whole", std::string(1022, 'a') + kKey,
     std::string(1022, 'a')},
    {"a surrogate pair ending at unit 1023 stays", std::string(1021, 'a') + kKey + "b",
     std::string(1021, 'a') + kKey},
};

class MessageCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(MessageCut, KeepsAtMost1023UnitsOfWholeCharacters) {
  EXPECT_EQ(FormatBoundedMessage("%s", GetParam().text.c_str()), GetParam().kept);
  EXPECT_EQ(FormatText("%s", GetParam().text.c_str()), GetParam().text) << "FormatText cuts nothing";
}

INSTANTIATE_TEST_SUITE_P(AtTheBound, MessageCut, ::testing::ValuesIn(kCutCases),
                         testing::NameFromWhat());

}  // namespace
}  // namespace opalwing
