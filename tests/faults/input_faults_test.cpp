// Inputs that are not there, or are not regular files, when the run comes to them:
// each gets the open-failure message at once, and nothing on disk changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/faults/fault_support.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {
namespace {

// Holds a descriptor for the test's life (a FIFO's writer end).
class HeldDescriptor {
 public:
  HeldDescriptor() = default;
  explicit HeldDescriptor(int fd) : fd_(fd) {}
  HeldDescriptor(HeldDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HeldDescriptor& operator=(HeldDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~HeldDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_ = -1;
};

struct Prepared {
  std::filesystem::path input;
  HeldDescriptor writer;
};

struct InputFaultCase {
  const char* name;
  std::function<Prepared(const TempFolder&)> prepare;
};

void MakeFifo(const std::filesystem::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << "mkfifo " << path;
}

const InputFaultCase kInputFaultCases[] = {
    {"VanishedAfterBeingChosen",
     [](const TempFolder& folder) {
       const auto path = folder / "Brass.syx";
       WriteFileBytes(path, MakeSingleVoiceMessage("BRASS 1"));
       std::filesystem::remove(path);
       return Prepared{path, {}};
     }},
    {"Folder",
     [](const TempFolder& folder) {
       const auto path = folder / "Bank.syx";
       std::filesystem::create_directory(path);
       return Prepared{path, {}};
     }},
    {"FifoWithoutWriter",
     [](const TempFolder& folder) {
       const auto path = folder / "Pipe.syx";
       MakeFifo(path);
       return Prepared{path, {}};
     }},
    // A valid dump waits in the pipe: reading it would convert it, so a wrong
    // acceptance shows as written files, not only as a different message.
    {"FifoWithWaitingDump",
     [](const TempFolder& folder) {
       const auto path = folder / "Pipe.syx";
       MakeFifo(path);
       HeldDescriptor writer(::open(path.c_str(), O_RDWR | O_NONBLOCK));
       const Bytes dump = MakeSingleVoiceMessage("PIPED");
       EXPECT_EQ(::write(writer.Get(), dump.data(), dump.size()),
                 static_cast<ssize_t>(dump.size()));
       return Prepared{path, std::move(writer)};
     }},
    {"CharacterDevice",
     [](const TempFolder&) { return Prepared{"/dev/null", {}}; }},
};

class InputFaultTest : public ::testing::TestWithParam<InputFaultCase> {};

TEST_P(InputFaultTest, GetsTheOpenFailureMessageAtOnceAndChangesNothing) {
  TempFolder folder;
  Prepared prepared = GetParam().prepare(folder);
  const FolderSnapshot before = SnapshotFolder(folder.Path());

  // A run that blocks (a FIFO opened without O_NONBLOCK) is released by opening the
  // pipe's other end, so the test reports the fault instead of hanging.
  auto run = std::async(std::launch::async,
                        [&] { return RecordConversions({prepared.input}); });
  if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    HeldDescriptor release(::open(prepared.input.c_str(), O_WRONLY | O_NONBLOCK));
    run.wait();
    FAIL() << "the run blocked on " << prepared.input;
  }
  const RecordedRun recorded = run.get();

  const std::string shown = platform::PathToUtf8(prepared.input);
  EXPECT_EQ(recorded.pane_text,
            RunOpening(prepared.input) + "\n***ERROR - Unable to open file '" + shown + "'\r\n");
  EXPECT_TRUE(recorded.result.Failed());
  EXPECT_EQ(SnapshotFolder(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(NotARegularFile, InputFaultTest, ::testing::ValuesIn(kInputFaultCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A file whose opened name was removed while it was open has no final path to put the
// outputs beside: the kernel's made-up name for it ("... (deleted)") must not become an
// output name, even when another link to the file remains or something stands at that
// made-up name.
struct RemovedInputCase {
  const char* name;
  void (*after_removal)(const std::filesystem::path& removed, const std::filesystem::path& other);
};

const RemovedInputCase kRemovedInputCases[] = {
    {"NoLinkLeft", [](const std::filesystem::path&, const std::filesystem::path& other) {
       std::filesystem::remove(other);
     }},
    {"AnotherLinkRemains", [](const std::filesystem::path&, const std::filesystem::path&) {}},
    {"AFileStandsAtTheKernelsText",
     [](const std::filesystem::path& removed, const std::filesystem::path&) {
       WriteFileBytes(removed.string() + " (deleted)", MakeSingleVoiceMessage("DECOY"));
     }},
};

class RemovedInputTest : public ::testing::TestWithParam<RemovedInputCase> {};

TEST_P(RemovedInputTest, HasNoFinalPathAndNothingIsWritten) {
  TempFolder folder;
  const auto path = folder / "Voice.syx";
  const auto other = folder / "Other.syx";
  WriteFileBytes(path, MakeSingleVoiceMessage("GONE"));
  std::filesystem::create_hard_link(path, other);
  const HeldDescriptor held(::open(path.c_str(), O_RDONLY));
  ASSERT_GE(held.Get(), 0);
  std::filesystem::remove(path);
  GetParam().after_removal(path, other);
  const FolderSnapshot before = SnapshotFolder(folder.Path());
  const std::filesystem::path through_descriptor = "/proc/self/fd/" + std::to_string(held.Get());

  const RecordedRun recorded = RecordConversions({through_descriptor});

  EXPECT_EQ(recorded.pane_text,
            RunOpening(through_descriptor) +
                "SysEx MIDI Channel value (1)\r\nSingle voice data dump\r\n"
                "**** Unable to get the full path of the input file, no files written\r\n");
  EXPECT_TRUE(recorded.result.Failed());
  EXPECT_EQ(SnapshotFolder(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(RemovedInputs, RemovedInputTest, ::testing::ValuesIn(kRemovedInputCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace opalwing::testing
