#include <gtest/gtest.h>

#include <string>

#include "conversion/output_files.h"
#include "tests/support/case_names.h"

namespace opalwing {
namespace {

// A patch text holds at most 1023 bytes, cut between UTF-8 characters; its voice-name
// bytes are raw and pass as they are.
struct PatchCutCase {
  const char* what;
  std::string text;
  std::string kept;
};

const PatchCutCase kPatchCutCases[] = {
    {"1023 bytes kept whole", std::string(1023, 'a'), std::string(1023, 'a')},
    {"1024 bytes cut to 1023", std::string(1024, 'a'), std::string(1023, 'a')},
    {"a two-byte character across the bound goes whole", std::string(1022, 'a') + "\xC3\xA9",
     std::string(1022, 'a')},
    {"a two-byte character ending at the bound stays", std::string(1021, 'a') + "\xC3\xA9" "b",
     std::string(1021, 'a') + "\xC3\xA9"},
};

class PatchTextBound : public ::testing::TestWithParam<PatchCutCase> {};

TEST_P(PatchTextBound, KeepsAtMost1023BytesOfWholeCharacters) {
  EXPECT_EQ(BoundPatchText(GetParam().text), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(AtTheBound, PatchTextBound, ::testing::ValuesIn(kPatchCutCases),
                         testing::NameFromWhat());

}  // namespace
}  // namespace opalwing
