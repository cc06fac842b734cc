// The version resources of Opalwing.exe and opalwing-cli.exe: what Explorer's
// Properties > Details shows, read through the calls Explorer uses, gives the
// project's version.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_path.h"

namespace opalwing::shell::testing {
namespace {

struct Program {
  std::wstring (*path)();
  const wchar_t* file_name;
};
void PrintTo(const Program& program, std::ostream* out) {
  *out << ::testing::PrintToString(program.file_name);
}

class VersionResource : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    const std::wstring program = GetParam().path();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_NE(size, 0u) << "no version resource in " << std::string(program.begin(), program.end());
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, data_.data()));
  }

  // A string of the US English, Unicode block; empty when it is missing.
  std::wstring Text(const std::wstring& name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(data_.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
  }

  std::vector<unsigned char> data_;
};

TEST_P(VersionResource, DetailsShowTheProjectVersion) {
  struct Case {
    const wchar_t* name;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"ProductName", L"Opalwing"},
      {L"FileVersion", L"" OPALWING_PROJECT_VERSION},
      {L"ProductVersion", L"" OPALWING_PROJECT_VERSION},
      {L"LegalCopyright", L"Copyright (c) 2026 the Opalwing authors"},
      {L"OriginalFilename", GetParam().file_name},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.name), c.expected) << c.name;
  EXPECT_NE(Text(L"FileDescription").find(L"DX7/DX9"), std::wstring::npos);
}

TEST_P(VersionResource, NumericVersionIsTheProjectVersion) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = MAKELONG(OPALWING_PROJECT_VERSION_MINOR, OPALWING_PROJECT_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, OPALWING_PROJECT_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionResource,
                         ::testing::Values(Program{ProgramPath, L"Opalwing.exe"},
                                           Program{CliProgramPath, L"opalwing-cli.exe"}),
                         [](const auto& tested) { return tested.index == 0 ? "Window" : "Cli"; });

}  // namespace
}  // namespace opalwing::shell::testing
