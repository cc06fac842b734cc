// UTC time from GetSystemTime, and the text conversions as a Windows build sees
// them: paths are wchar_t (UTF-16) there.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace opalwing::platform {
namespace {

std::time_t SecondsOf(const UtcTime& time) {
  std::tm fields{};
  fields.tm_year = time.year - 1900;
  fields.tm_mon = time.month - 1;
  fields.tm_mday = time.day;
  fields.tm_hour = time.hour;
  fields.tm_min = time.minute;
  fields.tm_sec = time.second;
  return _mkgmtime(&fields);
}

TEST(Win32Time, IsTheCurrentTimeInUtc) {
  const std::time_t before = std::time(nullptr);
  const UtcTime now = GetUtcTime();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(SecondsOf(now), before - 1);
  EXPECT_LE(SecondsOf(now), after + 1);
}

TEST(Win32Time, FieldsAreInTheirRanges) {
  const UtcTime now = GetUtcTime();
  EXPECT_GE(now.year, 2000);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 60);
}

TEST(Win32Text, WidePathsBecomeUtf8) {
  EXPECT_EQ(PathToUtf8(std::filesystem::path(L"C:\\Voices\\Brass.syx")), "C:\\Voices\\Brass.syx");
  EXPECT_EQ(PathToUtf8(std::filesystem::path(L"C:\\B\u00E4sse\\\u0421.syx")),
            "C:\\B\xC3\xA4sse\\\xD0\xA1.syx");
  EXPECT_EQ(PathToUtf8(std::filesystem::path(L"\U0001F3B9.syx")), "\xF0\x9F\x8E\xB9.syx");
}

// A final path is shown as the user knows it, without the long-path prefix; other
// paths are shown as they are.
TEST(Win32Text, FinalPathsAreShownWithoutTheLongPathPrefix) {
  struct Case {
    const wchar_t* path;
    const char* shown;
  };
  for (const Case& c : {Case{L"\\\\?\\Z:\\Voices\\DX9_Brass.syx", "Z:\\Voices\\DX9_Brass.syx"},
                        Case{L"\\\\?\\UNC\\host\\share\\DX9_Brass.syx", "\\\\host\\share\\DX9_Brass.syx"},
                        Case{L"C:\\Voices\\DX9_Brass.syx", "C:\\Voices\\DX9_Brass.syx"},
                        Case{L"\\\\host\\share\\x.syx", "\\\\host\\share\\x.syx"},
                        Case{L"\\\\?\\Z:\\Kl\u00E4nge.syx", "Z:\\Kl\xC3\xA4nge.syx"}}) {
    EXPECT_EQ(ShownPath(std::filesystem::path(c.path)), c.shown);
  }
}

TEST(Win32Text, UnpairedSurrogatesInWidePathsBecomeReplacementCharacters) {
  const std::wstring high_alone = {L'a', static_cast<wchar_t>(0xD83C), L'b'};
  const std::wstring low_alone = {L'a', static_cast<wchar_t>(0xDFB9), L'b'};
  EXPECT_EQ(PathToUtf8(std::filesystem::path(high_alone)), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(PathToUtf8(std::filesystem::path(low_alone)), "a\xEF\xBF\xBD" "b");
}

TEST(Win32Text, Utf16RoundTripsThroughUtf8) {
  const std::u16string text = u"B\u00E4sse \u0421\u0438\u043D\u0442 \U0001F3B9";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

}  // namespace
}  // namespace opalwing::platform
