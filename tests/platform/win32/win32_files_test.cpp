// Opening, reading, creating and writing files through the Win32 side of the
// platform layer.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/platform.h"
#include "platform/write_faults.h"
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

TEST(Win32OutputFile, WritesAllBytesInOneCall) {
  const TestFolder folder;
  {
    auto file = CreateOutputFile(folder / L"DX9_Brass.syx", OutputSharing::kNone);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->IsOpen());
    EXPECT_TRUE(file->Write(Counting(163)));
  }
  EXPECT_EQ(ReadBytes(folder / L"DX9_Brass.syx"), Counting(163));
}

TEST(Win32OutputFile, CreateAlwaysReplacesAnExistingLongerFile) {
  const TestFolder folder;
  WriteBytes(folder / L"DX9_Brass.txt", Counting(5000));
  {
    auto file = CreateOutputFile(folder / L"DX9_Brass.txt", OutputSharing::kNone);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->Write(Counting(3)));
  }
  EXPECT_EQ(ReadBytes(folder / L"DX9_Brass.txt"), Counting(3));
}

TEST(Win32OutputFile, AnEmptyWriteLeavesAnEmptyFile) {
  const TestFolder folder;
  WriteBytes(folder / L"patch.txt", Counting(20));
  {
    auto file = CreateOutputFile(folder / L"patch.txt", OutputSharing::kNone);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->Write({}));
  }
  EXPECT_TRUE(ReadBytes(folder / L"patch.txt").empty());
}

TEST(Win32OutputFile, NothingIsCreatedInAMissingFolder) {
  const TestFolder folder;
  EXPECT_FALSE(CreateOutputFile(folder / L"missing" / L"out.syx", OutputSharing::kNone));
}

TEST(Win32OutputFile, WritesAfterAMoveGoToTheSameFile) {
  const TestFolder folder;
  {
    auto file = CreateOutputFile(folder / L"moved.syx", OutputSharing::kNone);
    ASSERT_TRUE(file.has_value());
    OutputFile moved(std::move(*file));
    EXPECT_FALSE(file->IsOpen());
    OutputFile assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.Write(Counting(4)));
  }
  EXPECT_EQ(ReadBytes(folder / L"moved.syx"), Counting(4));
}

TEST(Win32OutputFile, AnArmedWriteFaultDeliversThePartBeforeItAndFails) {
  const TestFolder folder;
  {
    const ScopedWriteFault fault(L"DX9_Brass.syx", 10);
    auto faulty = CreateOutputFile(folder / L"DX9_Brass.syx", OutputSharing::kNone);
    auto sound = CreateOutputFile(folder / L"DX9_Brass.txt", OutputSharing::kNone);
    ASSERT_TRUE(faulty.has_value() && sound.has_value());
    EXPECT_FALSE(faulty->Write(Counting(163)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_TRUE(sound->Write(Counting(20)));
  }
  EXPECT_EQ(ReadBytes(folder / L"DX9_Brass.syx"), Counting(10));
  EXPECT_EQ(ReadBytes(folder / L"DX9_Brass.txt"), Counting(20));
}

}  // namespace
}  // namespace opalwing::platform
