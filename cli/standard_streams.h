// Standard output and error as both command-line programs use them: text shown on a
// terminal with its control characters made visible, and the end of a run that must
// not pass as success when standard output could not be written.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "reporting/message_text.h"

namespace opalwing {

// Whether stream is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// text with every control character written out as a visible escape (\x1B, and \u009B
// for the C1 controls), so that a name holding an escape sequence cannot drive the
// terminal it is shown on. Kept are TAB and the messages' own line ends: CR LF, and a
// bare LF that begins or ends the text; any other CR or LF comes from a name (it would
// overwrite its line or split the message) and is escaped too. Inside the outside
// spans (names and paths) every control character is escaped, TAB and CR LF as well.
std::string ShownOnTerminal(std::string_view text, std::span<const OutsideSpan> outside = {});

// Writes text to stream: as it is to a file or a pipe, made visible on a terminal.
void WriteText(std::FILE* stream, std::string_view text, std::span<const OutsideSpan> outside = {});
void WriteText(std::FILE* stream, const MessageText& text);

// For a writer that knows standard output lost text (a console write that failed).
void NoteStandardOutputLost();

// exit_code, or 1 after saying so on standard error when standard output could not be
// written (a full disk, a closed pipe, a failed console write).
int FinishStandardOutput(const char* program, int exit_code);

}  // namespace opalwing
