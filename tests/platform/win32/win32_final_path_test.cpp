// The final path of an open input file: the long-path form that the output naming
// rule takes apart at its last backslash.
#include <gtest/gtest.h>

#include <cwctype>

#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "win32_test_folder.h"

namespace opalwing::platform {
namespace {

using testing::RunningUnderWine;
using testing::TestFolder;
using testing::WriteBytes;

constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";

std::wstring FinalPathOf(const std::filesystem::path& path) {
  const auto file = OpenInputFile(path);
  if (!file) return L"(not opened)";
  const auto final_path = GetFinalPath(*file);
  return final_path ? final_path->native() : L"(no final path)";
}

std::wstring LongFullPath(const std::filesystem::path& path) {
  wchar_t full[4096];
  GetFullPathNameW(path.c_str(), 4096, full, nullptr);
  wchar_t long_form[4096];
  GetLongPathNameW(full, long_form, 4096);
  return long_form;
}

std::wstring Folded(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The naming rule's view of a final path: folder up to and including the last
// backslash, and the name after it.
std::pair<std::wstring, std::wstring> SplitAtLastBackslash(const std::wstring& path) {
  const auto last = path.rfind(L'\\');
  return {path.substr(0, last + 1), path.substr(last + 1)};
}

TEST(Win32FinalPath, IsTheLongPathFormOfTheFullPath) {
  const TestFolder folder;
  WriteBytes(folder / L"Brass.syx", {0xF0});
  const std::wstring final_path = FinalPathOf(folder / L"Brass.syx");
  ASSERT_TRUE(final_path.starts_with(kLongPathPrefix)) << final_path;
  EXPECT_TRUE(std::iswalpha(final_path[4]) && final_path.substr(5, 2) == L":\\") << final_path;
  EXPECT_EQ(Folded(final_path),
            Folded(std::wstring(kLongPathPrefix) + LongFullPath(folder / L"Brass.syx")));
}

TEST(Win32FinalPath, UsesBackslashesOnlyWhateverThePathGiven) {
  const TestFolder folder;
  std::filesystem::create_directory(folder / L"sub");
  WriteBytes(folder / L"Brass.syx", {0xF0});
  std::wstring forward = (folder.Path() / L"sub" / L".." / L"Brass.syx").native();
  for (auto& c : forward) {
    if (c == L'\\') c = L'/';
  }
  const std::wstring final_path = FinalPathOf(forward);
  ASSERT_TRUE(final_path.starts_with(kLongPathPrefix)) << final_path;
  EXPECT_EQ(final_path.find(L'/'), std::wstring::npos) << final_path;
  EXPECT_EQ(final_path.find(L"\\..\\"), std::wstring::npos) << final_path;
  EXPECT_EQ(final_path, FinalPathOf(folder / L"Brass.syx"));
}

TEST(Win32FinalPath, SplitsAtTheLastBackslashEvenWithDotsInFolders) {
  const TestFolder folder;
  std::filesystem::create_directory(folder / L"My.Voices");
  WriteBytes(folder / L"My.Voices" / L"Brass.Pad.Low.syx", {0xF0});
  const auto [output_folder, name] =
      SplitAtLastBackslash(FinalPathOf(folder / L"My.Voices" / L"Brass.Pad.Low.syx"));
  EXPECT_EQ(name, L"Brass.Pad.Low.syx");
  EXPECT_TRUE(output_folder.ends_with(L"\\My.Voices\\")) << output_folder;
}

TEST(Win32FinalPath, OpeningTheFinalPathAgainGivesTheSameFinalPath) {
  const TestFolder folder;
  WriteBytes(folder / L"Brass.syx", {0xF0});
  const std::wstring final_path = FinalPathOf(folder / L"Brass.syx");
  EXPECT_EQ(FinalPathOf(final_path), final_path);
}

TEST(Win32FinalPath, KeepsNonAsciiNamesExactlyInUtf16) {
  const TestFolder folder;
  // a-umlaut, Cyrillic, and a character outside the Basic Multilingual Plane
  const std::wstring name = L"B\u00E4sse \u0421\u0438\u043D\u0442 \U0001F3B9.syx";
  WriteBytes(folder / name, {0xF0, 0x43});
  const std::wstring final_path = FinalPathOf(folder / name);
  EXPECT_EQ(SplitAtLastBackslash(final_path).second, name) << PathToUtf8(final_path);
  EXPECT_TRUE(PathToUtf8(final_path).ends_with(
      "B\xC3\xA4sse \xD0\xA1\xD0\xB8\xD0\xBD\xD1\x82 \xF0\x9F\x8E\xB9.syx"));
}

// Folders deep enough that the whole path passes MAX_PATH (260) or the naming
// rule's 1024 units; made through the long-path form, as Windows needs there.
std::filesystem::path DeepFolder(const TestFolder& folder, int levels) {
  std::filesystem::path path = std::wstring(kLongPathPrefix) + LongFullPath(folder.Path());
  for (int level = 0; level < levels; ++level) {
    path /= std::wstring(200, static_cast<wchar_t>(L'a' + level));
    CreateDirectoryW(path.c_str(), nullptr);
  }
  return path;
}

// Wine's GetFinalPathNameByHandleW asks for the name into a buffer of MAX_PATH
// characters and fails beyond it; Windows has no such bound.
bool StoppedAtMaxPathByWine(const std::wstring& final_path) {
  return RunningUnderWine() && final_path == L"(no final path)";
}

TEST(Win32FinalPath, WorksBeyondMaxPath) {
  const TestFolder folder;
  const auto deep = DeepFolder(folder, 2) / L"Brass.syx";
  ASSERT_GT(deep.native().size(), static_cast<std::size_t>(MAX_PATH));
  WriteBytes(deep, {0xF0});
  const std::wstring final_path = FinalPathOf(deep);
  if (StoppedAtMaxPathByWine(final_path)) {
    GTEST_SKIP() << "Wine's GetFinalPathNameByHandleW stops at MAX_PATH";
  }
  EXPECT_EQ(Folded(final_path), Folded(deep.native()));
}

TEST(Win32FinalPath, IsGivenWholeWhenLongerThanTheFirstBuffer) {
  const TestFolder folder;
  const auto deep = DeepFolder(folder, 6) / L"Brass.syx";
  ASSERT_GT(deep.native().size(), 1100u);
  WriteBytes(deep, {0xF0});
  const std::wstring final_path = FinalPathOf(deep);
  if (StoppedAtMaxPathByWine(final_path)) {
    GTEST_SKIP() << "Wine's GetFinalPathNameByHandleW stops at MAX_PATH";
  }
  EXPECT_EQ(final_path.size(), deep.native().size());
  EXPECT_EQ(Folded(final_path), Folded(deep.native()));
}

}  // namespace
}  // namespace opalwing::platform
