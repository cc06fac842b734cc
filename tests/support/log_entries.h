// The entries of a log file as the message sink writes them, each ended by a zero
// byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace opalwing::testing {

// The text of each entry without its zero byte. Bytes after the last zero byte come
// as one more entry marked "(no zero byte)", so that a comparison shows them.
std::vector<std::string> ParseLogEntries(std::string_view log);

}  // namespace opalwing::testing
