// Opening, reading, creating and writing files through the Win32 side of the
// platform layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>

#include "platform/platform.h"
#include "tests/support/write_faults.h"
#include "win32_test_folder.h"

namespace opalwing::platform {
namespace {

using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

std::vector<std::uint8_t> Counting(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

TEST(Win32InputFile, ReadsTheWholeOfASmallFileInOneRead) {
  const TestFolder folder;
  WriteBytes(folder / L"voice.syx", Counting(101));
  const auto file = OpenInputFile(folder / L"voice.syx");
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->IsOpen());
  std::vector<std::uint8_t> buffer(0x8000, 0xEE);
  const ReadResult read = ReadInputFile(*file, buffer);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.count, 101u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 101), Counting(101));
  EXPECT_EQ(buffer[101], 0xEE) << "nothing is written behind the bytes read";
}

TEST(Win32InputFile, ReadsAtMostTheBufferFromTheFirstByte) {
  const TestFolder folder;
  WriteBytes(folder / L"long.syx", Counting(40000));
  const auto file = OpenInputFile(folder / L"long.syx");
  ASSERT_TRUE(file.has_value());
  std::vector<std::uint8_t> buffer(0x8000);
  const ReadResult first = ReadInputFile(*file, buffer);
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.count, 0x8000u);
  EXPECT_EQ(buffer, Counting(0x8000));
  // Every read starts at offset 0, whatever was read before.
  const ReadResult again = ReadInputFile(*file, buffer);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.count, 0x8000u);
  EXPECT_EQ(buffer[0], 1);
}

TEST(Win32InputFile, AnEmptyFileReadsAsZeroBytesNotAsAFailure) {
  const TestFolder folder;
  WriteBytes(folder / L"empty.syx", {});
  const auto file = OpenInputFile(folder / L"empty.syx");
  ASSERT_TRUE(file.has_value());
  std::vector<std::uint8_t> buffer(16);
  const ReadResult read = ReadInputFile(*file, buffer);
  EXPECT_TRUE(read.ok) << "error " << read.error_code;
  EXPECT_EQ(read.count, 0u);
}

TEST(Win32InputFile, AMissingFileDoesNotOpen) {
  const TestFolder folder;
  EXPECT_FALSE(OpenInputFile(folder / L"missing.syx").has_value());
  EXPECT_FALSE(OpenInputFile(folder / L"no folder" / L"missing.syx").has_value());
}

TEST(Win32InputFile, AFolderDoesNotOpen) {
  const TestFolder folder;
  std::filesystem::create_directory(folder / L"Voices.syx");
  EXPECT_FALSE(OpenInputFile(folder / L"Voices.syx").has_value());
  EXPECT_FALSE(OpenInputFile(folder.Path()).has_value());
}

TEST(Win32InputFile, DevicesAndPipesDoNotOpen) {
  EXPECT_FALSE(OpenInputFile(L"\\\\.\\NUL").has_value());
  EXPECT_FALSE(OpenInputFile(L"NUL").has_value());
  const std::wstring pipe_name =
      L"\\\\.\\pipe\\opalwing-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(OpenInputFile(pipe_name).has_value());
  CloseHandle(pipe);
}

TEST(Win32InputFile, MovingHandsTheOpenFileOver) {
  const TestFolder folder;
  WriteBytes(folder / L"voice.syx", Counting(10));
  auto file = OpenInputFile(folder / L"voice.syx");
  ASSERT_TRUE(file.has_value());
  InputFile moved(std::move(*file));
  EXPECT_FALSE(file->IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  InputFile assigned;
  EXPECT_FALSE(assigned.IsOpen());
  assigned = std::move(moved);
  EXPECT_TRUE(assigned.IsOpen());
  std::vector<std::uint8_t> buffer(16);
  EXPECT_EQ(ReadInputFile(assigned, buffer).count, 10u);
}

// Every file of the folder by name, so that a stray temporary file shows.
std::vector<std::wstring> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().wstring());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct WholeFileCase {
  const char* name;
  std::size_t previous_bytes;   // 0: no previous file
  std::size_t bytes;
  std::size_t fault_after;      // SIZE_MAX: no fault
  WholeFileWrite expected;
};

constexpr std::size_t kNoFault = SIZE_MAX;

const WholeFileCase kWholeFileCases[] = {
    {"NewFile", 0, 163, kNoFault, WholeFileWrite::kWritten},
    {"ReplacesALongerFile", 5000, 3, kNoFault, WholeFileWrite::kWritten},
    {"EmptyContent", 20, 0, kNoFault, WholeFileWrite::kWritten},
    {"FailsPartWayWithoutPrevious", 0, 4104, 100, WholeFileWrite::kNotWritten},
    {"FailsPartWayKeepsPrevious", 4104, 4104, 100, WholeFileWrite::kNotWritten},
    {"FailsAtOnceKeepsPrevious", 163, 163, 0, WholeFileWrite::kNotWritten},
};

class Win32WholeFileTest : public ::testing::TestWithParam<WholeFileCase> {};

TEST_P(Win32WholeFileTest, TheFileHoldsTheNewBytesOrWhatItHeldBefore) {
  const WholeFileCase& test = GetParam();
  const TestFolder folder;
  WriteBytes(folder / L"Brass.syx", Counting(101));
  const auto input = OpenInputFile(folder / L"Brass.syx");
  ASSERT_TRUE(input.has_value());
  const auto path = folder / L"DX9_Brass.syx";
  std::vector<std::uint8_t> previous(test.previous_bytes, 0x55);
  if (test.previous_bytes > 0) WriteBytes(path, previous);
  std::vector<std::uint8_t> bytes = Counting(test.bytes);

  WholeFileWrite result;
  if (test.fault_after != kNoFault) {
    const opalwing::testing::ScopedWriteFault fault(L"DX9_Brass.syx", test.fault_after);
    result = WriteWholeFile(path, bytes, *input);
  } else {
    result = WriteWholeFile(path, bytes, *input);
  }

  EXPECT_EQ(result, test.expected);
  const bool written = test.expected == WholeFileWrite::kWritten;
  const bool kept = !written && test.previous_bytes > 0;
  std::vector<std::wstring> names{L"Brass.syx"};
  if (written || kept) names.push_back(L"DX9_Brass.syx");
  EXPECT_EQ(FolderNames(folder.Path()), names);
  if (written) {
    EXPECT_EQ(ReadBytes(path), bytes);
  }
  if (kept) {
    EXPECT_EQ(ReadBytes(path), previous);
  }
}

INSTANTIATE_TEST_SUITE_P(WholeFiles, Win32WholeFileTest, ::testing::ValuesIn(kWholeFileCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Win32WholeFile, NothingIsCreatedInAMissingFolder) {
  const TestFolder folder;
  WriteBytes(folder / L"Brass.syx", Counting(101));
  const auto input = OpenInputFile(folder / L"Brass.syx");
  ASSERT_TRUE(input.has_value());
  EXPECT_EQ(WriteWholeFile(folder / L"missing" / L"out.syx", Counting(4), *input),
            WholeFileWrite::kNotCreated);
}

TEST(Win32LogFile, WritesGoOneAfterAnotherAndFollowAMove) {
  const TestFolder folder;
  {
    auto file = CreateLogFile(HeldFolder(), folder / L"Opalwing.log");
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->Write(Counting(3)));
    LogFile moved(std::move(*file));
    EXPECT_FALSE(file->IsOpen());
    LogFile assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.Write(std::vector<std::uint8_t>{9}));
  }
  std::vector<std::uint8_t> expected = Counting(3);
  expected.push_back(9);
  EXPECT_EQ(ReadBytes(folder / L"Opalwing.log"), expected);
}

// The Unix name of a path under Wine, where a hostile neighbour on the same machine
// works with such names and none of Windows' sharing; empty on Windows itself.
std::string UnixName(const std::filesystem::path& path) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  const auto unix_file_name = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_file_name == nullptr) return {};
  char* name = unix_file_name(path.c_str());
  if (name == nullptr) return {};
  std::string unix_name(name);
  HeapFree(GetProcessHeap(), 0, name);
  return unix_name;
}

// A Unix process that, until stop exists (a minute at most), takes the log's name
// away, links the victim there and takes it away again: what a neighbour racing the
// log's hard-link check does. Started (its first round done) when this returns true.
bool StartUnixRacer(const std::string& log, const std::string& victim, const std::string& stop,
                    const std::filesystem::path& started) {
  const std::string script =
      "my ($l, $v, $s, $g) = @ARGV; my $end = time + 60; open(my $f, '>', $g); close $f;"
      " until (-e $s || time > $end) { unlink $l; link($v, $l) and unlink $l; }";
  std::wstring command = L"/usr/bin/perl -e \"" + std::filesystem::path(script).wstring() + L"\" \"" +
                         std::filesystem::path(log).wstring() + L"\" \"" +
                         std::filesystem::path(victim).wstring() + L"\" \"" +
                         std::filesystem::path(stop).wstring() + L"\" \"" +
                         std::filesystem::path(UnixName(started)).wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\usr\\bin\\perl", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int wait = 0; wait < 200 && GetFileAttributesW(started.c_str()) == INVALID_FILE_ATTRIBUTES; ++wait) {
    Sleep(50);
  }
  return GetFileAttributesW(started.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A hard link to another file put at the log's name and taken away again, as fast as
// a neighbour can, while logs are made there over and over: that file keeps its bytes
// whatever the name led to when a log was made. Under Wine the racer is a Unix process,
// which Windows' sharing does not hold back.
TEST(Win32LogFile, ALinkRacingAtTheLogNameNeverLosesTheLinkedFilesBytes) {
  constexpr int kOpenings = 2000;
  const TestFolder folder;
  const TestFolder outside;
  const auto log = folder / L"Opalwing.log";
  const auto victim = outside / L"notes.txt";
  const auto stop = outside / L"stop";
  const std::vector<std::uint8_t> mine{'m', 'i', 'n', 'e'};
  WriteBytes(victim, mine);
  if (UnixName(log).empty()) GTEST_SKIP() << "a Unix racer needs Wine";
  ASSERT_TRUE(StartUnixRacer(UnixName(log), UnixName(victim), UnixName(outside.Path()) + "/stop",
                             outside / L"started"));
  int opened = 0;
  int damaged_at = -1;
  for (int i = 0; i < kOpenings && damaged_at < 0; ++i) {
    if (auto file = CreateLogFile(HeldFolder(), log)) {
      ++opened;
      (void)file->Write(std::vector<std::uint8_t>{'l', 'o', 'g', 0});
    }
    if (ReadBytes(victim) != mine) damaged_at = i;
  }
  WriteBytes(stop, {});
  EXPECT_EQ(damaged_at, -1) << "the linked file lost its bytes at opening " << damaged_at;
  EXPECT_EQ(ReadBytes(victim), mine);
  // A racer this fast may take the name from under every log (there is then no log,
  // as where it cannot be made); how many were made is only told.
  std::printf("%d of %d logs made under the race\n", opened, kOpenings);
}

}  // namespace
}  // namespace opalwing::platform
