#include "reporting/message_sink.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/log_entries.h"
#include "tests/support/memory_pane.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

class MessageSinkTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
  testing::ScopedWorkingDirectory in_folder_{folder_.Path()};
  testing::ScopedMemoryPane pane_;
};

std::vector<std::string> LogEntries(const std::filesystem::path& log) {
  return testing::ParseLogEntries(testing::ReadFileText(log));
}

TEST_F(MessageSinkTest, LogHoldsOpeningEntryMessagesAndClosingEntryEachWithZeroByte) {
  OpenLog();
  OutputMessage("abc\r\n");
  OutputMessage("Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xB9\n");
  OutputMessage("");                          // shown, not logged
  OutputMessage(std::string(1024, 'x'));      // too long for a log entry
  OutputMessage(std::string(1023, 'y'));      // just fits
  CloseLog();
  const auto entries = LogEntries("Opalwing.log");
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_TRUE(std::regex_match(
      entries[0], std::regex("------- Log Opened  \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d  ------- \r\n")))
      << entries[0];
  EXPECT_EQ(entries[1], "abc\r\n");
  EXPECT_EQ(entries[2], "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xB9\n");
  EXPECT_EQ(entries[3], std::string(1023, 'y'));
  EXPECT_TRUE(std::regex_match(
      entries[4],
      std::regex("\r\n=========== Log Closed \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d ===========\r\n")))
      << entries[4];
  EXPECT_EQ(pane_->Text().size(), 5 + 16 + 1024 + 1023u);
}

TEST_F(MessageSinkTest, LogTimesAreUtcDayMonthYear) {
  const std::time_t before = std::time(nullptr);
  OpenLog();
  CloseLog();
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &before);
#else
  gmtime_r(&before, &utc);
#endif
  char date[16];
  std::strftime(date, sizeof date, "%d/%m/%Y", &utc);
  const auto entries = LogEntries("Opalwing.log");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].substr(20, 10), date);
}

TEST_F(MessageSinkTest, SecondStartReplacesTheLog) {
  OpenLog();
  OutputMessage("first run\r\n");
  CloseLog();
  OpenLog();
  CloseLog();
  EXPECT_EQ(LogEntries("Opalwing.log").size(), 2u);
}

TEST_F(MessageSinkTest, WithoutALogMessagesStillReachThePane) {
  std::filesystem::create_directory("Opalwing.log");  // the log cannot be created
  OpenLog();
  EXPECT_FALSE(IsLogOpen());
  OutputMessage("shown\r\n");
  CloseLog();
  EXPECT_EQ(pane_->Text(), "shown\r\n");
}

TEST_F(MessageSinkTest, PaneIsEmptiedBeforeAMessageOnlyWhenItHoldsMoreThan512Lines) {
  pane_->SetText(std::string(511, '\n'));  // 512 lines
  OutputMessage("next\r\n");
  EXPECT_EQ(pane_->ClearCount(), 0);
  pane_->SetText(std::string(512, '\n'));  // 513 lines
  OutputMessage("next\r\n");
  EXPECT_EQ(pane_->ClearCount(), 1);
  EXPECT_EQ(pane_->Text(), "next\r\n");
}

TEST_F(MessageSinkTest, MessageGoesInAtTheCaret) {
  pane_->SetText("ab");
  pane_->MoveCaret(1);
  OutputMessage("X");
  OutputMessage("Y");
  EXPECT_EQ(pane_->Text(), "aXYb");
}


}  // namespace
}  // namespace opalwing
