// The scan over any bytes, in a heap copy of exactly their length, with the checks of
// scan_checks.h. Seeds: real dumps and made files of several dumps.
#include <cstring>
#include <memory>

#include "fuzz/scan_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
  std::memcpy(copy.get(), data, size);
  opalwing::fuzzing::ScanAndRead(std::span<const std::uint8_t>(copy.get(), size));
  return 0;
}
