// The sharing that the platform layer asks for: an input is shared for reading only,
// the log is shared for reading, and an output that is held elsewhere is not replaced.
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

TEST(Win32Sharing, TheLogMayBeReadWhileOpenButNotWritten) {
  const TestFolder folder;
  const auto path = folder / L"Opalwing.log";
  auto log = CreateLogFile(HeldFolder(), path);
  ASSERT_TRUE(log.has_value());
  ASSERT_TRUE(log->Write(std::vector<std::uint8_t>{'a', 'b', 'c', '\r', '\n', 0}));
  EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{'a', 'b', 'c', '\r', '\n', 0}));
  const RawHandle writer(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(CreateLogFile(HeldFolder(), path).has_value()) << "a second log over the open one";
}

// An output that another program holds, or that is the open input under a second
// name, is refused and left as it was.
TEST(Win32Sharing, AnOutputHeldElsewhereIsNotReplaced) {
  const TestFolder folder;
  WriteBytes(folder / L"Brass.syx", {0xF0, 0x43, 0xF7});
  const auto input = OpenInputFile(folder / L"Brass.syx");
  ASSERT_TRUE(input.has_value());
  const auto held = folder / L"DX9_Brass.syx";
  WriteBytes(held, {1, 2, 3});
  const RawHandle reader(held, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_TRUE(reader.IsOpen());
  const auto linked = folder / L"DX9_Brass.txt";
  ASSERT_TRUE(CreateHardLinkW(linked.c_str(), (folder / L"Brass.syx").c_str(), nullptr));

  const std::vector<std::uint8_t> bytes{7, 7};
  EXPECT_EQ(WriteWholeFile(held, bytes, *input), WholeFileWrite::kNotCreated);
  EXPECT_EQ(WriteWholeFile(linked, bytes, *input), WholeFileWrite::kNotCreated);
  EXPECT_EQ(ReadBytes(held), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes(folder / L"Brass.syx"), (std::vector<std::uint8_t>{0xF0, 0x43, 0xF7}));
}

}  // namespace
}  // namespace opalwing::platform
