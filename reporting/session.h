// A front end's reporting from its start to its end: the log opened, its pane attached
// to the message sink, and both let go when the session ends. Each front end makes
// one Session; the sink and the pane are process-wide, so there is one at a time: a
// second made while one is open is a programming error (std::logic_error).
#pragma once

#include <filesystem>

#include "platform/platform.h"
#include "reporting/output_pane.h"

namespace opalwing {

// Whether path is the file that Opalwing.log in log_folder (the working directory when
// empty) now is: a file the front end is asked to read, which a log must never take
// the place of. A front end that finds one among its files starts without a log.
bool IsLogFile(const std::filesystem::path& path, const platform::HeldFolder& log_folder = {});

enum class SessionLog { kMade, kNone };

class Session {
 public:
  // Creates Opalwing.log in log_folder (the working directory when empty) with its
  // opening entry (without a log, messages reach the pane only) and attaches pane,
  // which must outlive the session; nullptr leaves messages for the log alone.
  // SessionLog::kNone makes no log at all: messages reach the pane only.
  explicit Session(OutputPane* pane, const platform::HeldFolder& log_folder = {},
                   SessionLog log = SessionLog::kMade);
  // Detaches the pane and writes the closing entry: messages after the end reach
  // neither.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace opalwing
