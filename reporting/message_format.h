// printf-style formatting of messages into the bounds of the shared message buffer.
#pragma once

#include <cstddef>
#include <string>

namespace opalwing {

// A formatted message holds at most this many UTF-16 units, as the window's
// message buffer does.
inline constexpr std::size_t kMessageMaxUnits = 1023;

// printf-style into a std::string, whole.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Like FormatText, cut to kMessageMaxUnits at a character boundary.
std::string FormatBoundedMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace opalwing
