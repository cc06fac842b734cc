#include "reporting/message_sink.h"

#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"
#include "reporting/message_format.h"
#include "reporting/output_pane.h"

namespace opalwing {
namespace {

std::optional<platform::LogFile> log_file;

// Every log entry is its text followed by one zero byte, written in one call. The
// buffer is kept from entry to entry, so that a message costs no allocation.
bool WriteLogEntry(std::string_view text) {
  static std::string entry;
  entry.assign(text);
  entry += '\0';
  return log_file->Write(std::span(reinterpret_cast<const std::uint8_t*>(entry.data()),
                                   entry.size()));
}

std::string FormatLogTime(const char* format) {
  const platform::UtcTime now = platform::GetUtcTime();
  return FormatText(format, now.day, now.month, now.year, now.hour, now.minute, now.second);
}

}  // namespace

void OutputMessage(std::string_view message) { OutputMessage(message, {}); }

void OutputMessage(std::string_view message, std::span<const OutsideSpan> outside) {
  OutputPane* pane = InstalledOutputPane();
  if (pane != nullptr && pane->LineCount() > kPaneLineLimit) pane->Clear();
  if (log_file && !message.empty() && message.size() <= kLogEntryMaxBytes) {
    if (!WriteLogEntry(message) && pane != nullptr) pane->NoteLogWriteFailed();
  }
  if (pane == nullptr) return;
  if (outside.empty()) {
    pane->InsertAtCaret(message);
  } else {
    pane->InsertMessage(message, outside);
  }
}

void OutputMessage(const MessageText& message) {
  const MessageText bounded = message.Bounded(kMessageMaxUnits);
  OutputMessage(bounded.Text(), bounded.OutsideSpans());
}

void OpenLog(const platform::HeldFolder& folder) {
  log_file = platform::CreateLogFile(folder, kLogFileName);
  if (!log_file) return;
  // Whether the opening entry reached the disk is not looked at: the log counts as open.
  WriteLogEntry(FormatLogTime("------- Log Opened  %02d/%02d/%04d %02d:%02d:%02d  ------- \r\n"));
}

void CloseLog() {
  if (log_file) {
    WriteLogEntry(
        FormatLogTime("\r\n=========== Log Closed %02d/%02d/%04d %02d:%02d:%02d ===========\r\n"));
  }
  log_file.reset();
}

bool IsLogOpen() { return log_file.has_value(); }

}  // namespace opalwing
