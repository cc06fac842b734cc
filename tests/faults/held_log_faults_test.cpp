// The page's log entries, gathered and written in one write once a command is over: a
// write that fails is told by the next entry, as the write of a single entry that fails
// is told at once, and never passes for a success. The log keeps what reached it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/held_log_writes.h"
#include "reporting/message_sink.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

namespace opalwing::testing {
namespace {

std::span<const std::uint8_t> Entry(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const std::string kFirst("first\0", 6);
const std::string kSecond("second\0", 7);
const std::string kNext("next\0", 5);
const std::string kAfter("after\0", 6);

class HeldLog {
 public:
  HeldLog()
      : path_(folder_ / kLogFileName),
        fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
  ~HeldLog() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLog(const HeldLog&) = delete;
  HeldLog& operator=(const HeldLog&) = delete;

  bool Hold(platform::HeldLogWrites& writes, const std::string& entry) const {
    return writes.Hold(fd_, Entry(entry), path_);
  }
  int Descriptor() const { return fd_; }
  std::string Text() const { return ReadFileText(path_); }

 private:
  TempFolder folder_;
  std::filesystem::path path_;
  int fd_;
};

struct HeldWriteFaultCase {
  const char* what;
  std::size_t bytes_before_failure;
  bool lost;  // whether the held write fails
};

void PrintTo(const HeldWriteFaultCase& c, std::ostream* out) { *out << c.what; }

const HeldWriteFaultCase kHeldWriteFaultCases[] = {
    {"whole write", std::numeric_limits<std::size_t>::max(), false},
    {"nothing written", 0, true},
    {"first bytes written", 3, true},
};

class HeldWriteFaultTest : public ::testing::TestWithParam<HeldWriteFaultCase> {};

TEST_P(HeldWriteFaultTest, AFailedWriteIsToldOnceByTheNextEntry) {
  const HeldWriteFaultCase& fault = GetParam();
  const HeldLog log;
  ASSERT_GE(log.Descriptor(), 0);
  platform::HeldLogWrites writes;
  EXPECT_TRUE(log.Hold(writes, kFirst));
  EXPECT_TRUE(log.Hold(writes, kSecond));
  {
    const ScopedWriteFault write_fault(kLogFileName, fault.bytes_before_failure);
    writes.WriteHeld();
  }

  EXPECT_EQ(log.Hold(writes, kNext), !fault.lost);
  EXPECT_TRUE(log.Hold(writes, kAfter)) << "a failure is told once";
  writes.Finish(log.Descriptor());

  const std::string held = kFirst + kSecond;
  const std::string reached = fault.lost ? held.substr(0, fault.bytes_before_failure) : held;
  EXPECT_EQ(log.Text(), reached + kNext + kAfter);
}

INSTANTIATE_TEST_SUITE_P(HeldLogWriteFaults, HeldWriteFaultTest,
                         ::testing::ValuesIn(kHeldWriteFaultCases), NameFromWhat());

// The last write of a log, made as it closes, fails with no one left to tell; the
// next log starts without a notice that is not its own.
TEST(HeldLogWriteAtClose, AFailureIsNotToldByTheNextLog) {
  const HeldLog first;
  const HeldLog second;
  platform::HeldLogWrites writes;
  EXPECT_TRUE(first.Hold(writes, kFirst));
  {
    const ScopedWriteFault write_fault(kLogFileName, 0);
    writes.Finish(first.Descriptor());
  }
  EXPECT_TRUE(second.Hold(writes, kSecond));
  writes.Finish(second.Descriptor());
  EXPECT_EQ(first.Text(), "");
  EXPECT_EQ(second.Text(), kSecond);
}

}  // namespace
}  // namespace opalwing::testing
