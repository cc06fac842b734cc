// The current time as UTC, from GetSystemTime.
#include <windows.h>

#include "platform/platform.h"

namespace opalwing::platform {

UtcTime GetUtcTime() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  return UtcTime{.year = now.wYear,
                 .month = now.wMonth,
                 .day = now.wDay,
                 .hour = now.wHour,
                 .minute = now.wMinute,
                 .second = now.wSecond};
}

}  // namespace opalwing::platform
