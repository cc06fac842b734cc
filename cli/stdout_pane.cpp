#include "cli/stdout_pane.h"

#include "cli/standard_streams.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/text_encoding.h"
#endif

namespace opalwing {

void StdoutPane::NoteLogWriteFailed() {
  log_write_failed_ = true;
  std::fflush(stdout);  // in order with the messages around it, where both go to one place
  WriteText(stderr, std::string(kLogWriteFailedNotice) + "\n");
}

#ifdef _WIN32
StdoutPane::StdoutPane() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // Only a console has a console mode; a file or a pipe has none.
  if (output != INVALID_HANDLE_VALUE && output != nullptr && GetConsoleMode(output, &mode)) {
    console_ = output;
  }
}

void StdoutPane::InsertMessage(std::string_view text, std::span<const OutsideSpan> outside) {
  if (console_ == nullptr) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  const std::u16string wide = platform::Utf8ToUtf16(ShownOnTerminal(text, outside));
  DWORD written = 0;
  if (!WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ||
      written != wide.size()) {
    NoteStandardOutputLost();
  }
}
#else
StdoutPane::StdoutPane() = default;

void StdoutPane::InsertMessage(std::string_view text, std::span<const OutsideSpan> outside) {
  WriteText(stdout, text, outside);
}
#endif

}  // namespace opalwing
