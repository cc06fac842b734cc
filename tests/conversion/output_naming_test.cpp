#include "conversion/output_naming.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace opalwing {
namespace {

using Native = std::filesystem::path::string_type;

struct SplitCase {
  const char* final_path;  // '/' stands for the platform's separator
  const char* folder;
  const char* base_name;
};

Native ToNative(const char* text) {
  Native native;
  for (const char* c = text; *c != '\0'; ++c) {
    native += (*c == '/') ? platform::kPathSeparator
                          : static_cast<std::filesystem::path::value_type>(*c);
  }
  return native;
}

class SplitFinalPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFinalPathTest, BaseNameEndsAtTheFirstDotOfTheFileName) {
  const FinalPathParts parts = SplitFinalPath(ToNative(GetParam().final_path));
  EXPECT_EQ(parts.folder, ToNative(GetParam().folder));
  EXPECT_EQ(parts.base_name, ToNative(GetParam().base_name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFinalPathTest,
    ::testing::Values(SplitCase{"/Voices/Brass.syx", "/Voices/", "Brass"},
                      SplitCase{"/Voices/Brass.Pad.Low.syx", "/Voices/", "Brass"},
                      SplitCase{"/My.Voices/Brass.syx", "/My.Voices/", "Brass"},
                      SplitCase{"/Voices/Brass", "/Voices/", "Brass"},
                      SplitCase{"/Voices/.syx", "/Voices/", ""},
                      SplitCase{"/Brass.syx", "/", "Brass"},
                      SplitCase{"//?/C:/Voices/Factory.syx", "//?/C:/Voices/", "Factory"}));

}  // namespace
}  // namespace opalwing
