// The one route by which the tool reports: the output pane and the log file.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "reporting/message_text.h"

namespace opalwing {

inline constexpr char kLogFileName[] = "Opalwing.log";
// A pane holding more lines than this is emptied before the next message.
inline constexpr int kPaneLineLimit = 512;
// The longest message text, in UTF-8 bytes, that goes into the log.
inline constexpr std::size_t kLogEntryMaxBytes = 1023;

// Shows a UTF-8 message in the pane and, while the log is open, logs it.
void OutputMessage(std::string_view message);
// The same, where the spans of message named by outside came from names and paths.
void OutputMessage(std::string_view message, std::span<const OutsideSpan> outside);
// A message put together from parts, cut to the message bound first.
void OutputMessage(const MessageText& message);

// Creates Opalwing.log in folder (the working directory when empty) and writes the
// opening entry. Fails silently: without a log, messages reach the pane only.
void OpenLog(const platform::HeldFolder& folder = {});
// Writes the closing entry and closes the log, if it is open.
void CloseLog();
bool IsLogOpen();

}  // namespace opalwing
