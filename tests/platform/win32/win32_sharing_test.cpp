// The sharing that the platform layer asks for: an input is shared for reading only,
// the log is shared for reading, output files are not shared at all.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "win32_test_folder.h"

namespace opalwing::platform {
namespace {

using testing::RawHandle;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TEST(Win32Sharing, AnOpenInputMayBeReadByOthersButNotWrittenOrDeleted) {
  const TestFolder folder;
  const auto path = folder / L"voice.syx";
  WriteBytes(path, {0xF0, 0xF7});
  const auto input = OpenInputFile(path);
  ASSERT_TRUE(input.has_value());

  const RawHandle reader(path, GENERIC_READ, kShareAll, OPEN_EXISTING);
  EXPECT_TRUE(reader.IsOpen()) << reader.Error();
  const RawHandle writer(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(DeleteFileW(path.c_str()));
}

TEST(Win32Sharing, AnInputOpenForWritingElsewhereDoesNotOpen) {
  const TestFolder folder;
  const auto path = folder / L"voice.syx";
  WriteBytes(path, {0xF0, 0xF7});
  const RawHandle writer(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_FALSE(OpenInputFile(path).has_value());
}

TEST(Win32Sharing, AnInputOpenForReadingElsewhereOpens) {
  const TestFolder folder;
  const auto path = folder / L"voice.syx";
  WriteBytes(path, {0xF0, 0xF7});
  const RawHandle reader(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_TRUE(OpenInputFile(path).has_value());
}

TEST(Win32Sharing, AClosedInputLetsOthersWriteAgain) {
  const TestFolder folder;
  const auto path = folder / L"voice.syx";
  WriteBytes(path, {0xF0, 0xF7});
  { const auto input = OpenInputFile(path); ASSERT_TRUE(input.has_value()); }
  const RawHandle writer(path, GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_TRUE(writer.IsOpen()) << writer.Error();
}

TEST(Win32Sharing, AnOutputFileIsNotSharedWhileOpen) {
  const TestFolder folder;
  const auto path = folder / L"DX9_Brass.syx";
  auto output = CreateOutputFile(path, OutputSharing::kNone);
  ASSERT_TRUE(output.has_value());
  const RawHandle reader(path, GENERIC_READ, kShareAll, OPEN_EXISTING);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(Win32Sharing, TheLogMayBeReadWhileOpenButNotWritten) {
  const TestFolder folder;
  const auto path = folder / L"Opalwing.log";
  auto log = CreateOutputFile(path, OutputSharing::kRead);
  ASSERT_TRUE(log.has_value());
  ASSERT_TRUE(log->Write(std::vector<std::uint8_t>{'a', 'b', 'c', '\r', '\n', 0}));
  EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{'a', 'b', 'c', '\r', '\n', 0}));
  const RawHandle writer(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(Win32Sharing, AnOutputFileHeldByAReaderCannotBeReplaced) {
  const TestFolder folder;
  const auto path = folder / L"DX9_Brass.syx";
  WriteBytes(path, {1, 2, 3});
  const RawHandle reader(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_FALSE(CreateOutputFile(path, OutputSharing::kNone).has_value());
}

}  // namespace
}  // namespace opalwing::platform
