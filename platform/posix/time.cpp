// The current time as UTC, from time and gmtime_r.
#include <ctime>

#include "platform/platform.h"

namespace opalwing::platform {

UtcTime GetUtcTime() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  return UtcTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                 utc.tm_hour,        utc.tm_min,     utc.tm_sec};
}

}  // namespace opalwing::platform
