#include "sysex/sysex_checksum.h"

#include <gtest/gtest.h>

#include <vector>

namespace opalwing {
namespace {

struct ChecksumCase {
  const char* what;
  std::vector<std::uint8_t> data;
  std::uint8_t expected;
};

class SysexChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(SysexChecksumTest, IsTwosComplementOfDataSumKeptTo7Bits) {
  EXPECT_EQ(SysexChecksum(GetParam().data), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SysexChecksumTest,
    ::testing::Values(ChecksumCase{"155 zeros", std::vector<std::uint8_t>(155, 0), 0},
                      ChecksumCase{"single 1", {1}, 127},
                      ChecksumCase{"100 and 200", {100, 200}, 84},
                      ChecksumCase{"155 times 50", std::vector<std::uint8_t>(155, 50), 58},
                      ChecksumCase{"4096 times 127", std::vector<std::uint8_t>(4096, 127), 0}));

}  // namespace
}  // namespace opalwing
