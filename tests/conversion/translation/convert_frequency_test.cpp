#include "conversion/translation/convert_frequency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sysex/four_op_frequency_ratios.h"

namespace opalwing {
namespace {

struct FrequencyCase {
  int frequency_number;
  int fine_value;
  Dx7Frequency expected;
};

class ConvertFrequencyTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(ConvertFrequencyTest, GivesCoarseAndFineThatReachTheRatioFromBelow) {
  const auto& c = GetParam();
  const Dx7Frequency got = ConvertFrequency(static_cast<std::uint8_t>(c.frequency_number),
                                            static_cast<std::uint8_t>(c.fine_value));
  EXPECT_EQ(got.coarse, c.expected.coarse);
  EXPECT_EQ(got.fine, c.expected.fine);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ConvertFrequencyTest,
                         ::testing::Values(FrequencyCase{0, 0, {0, 0}},    // 0.50
                                           FrequencyCase{0, 7, {0, 86}},   // 0.93
                                           FrequencyCase{0, 12, {0, 0}},   // repeats 0.50
                                           FrequencyCase{1, 0, {0, 41}},   // 0.71, decimal 42
                                           FrequencyCase{4, 0, {1, 0}},    // 1.00
                                           FrequencyCase{5, 0, {1, 40}},   // 1.41
                                           FrequencyCase{9, 0, {2, 40}},   // 2.82
                                           FrequencyCase{38, 12, {13, 5}}, // 13.73
                                           FrequencyCase{52, 0, {18, 2}},  // 18.37
                                           FrequencyCase{57, 10, {21, 3}}, // 21.84, decimal 4
                                           FrequencyCase{63, 15, {27, 2}}  // 27.57
                                           ));

// The same conversion in exact decimal arithmetic, on hundredths.
Dx7Frequency DecimalConversion(long hundredths) {
  const long coarse = hundredths < 100 ? 0 : hundredths / 100;
  const long base = coarse == 0 ? 50 : coarse * 100;
  return Dx7Frequency{static_cast<std::uint8_t>(coarse),
                      static_cast<std::uint8_t>((hundredths - base) * 100 / base)};
}

// Double arithmetic gives one fine step less than decimal where a ratio's double lies
// just below its two decimals; converted libraries were made that way, so exactly
// those settings must differ, each by one step, and every other setting must agree.
TEST(ConvertFrequencyAllSettings, DiffersFromDecimalArithmeticOnlyWhereDoubleRoundsDown) {
  int differing = 0;
  for (int number = 0; number < 64; ++number) {
    for (int fine = 0; fine < 16; ++fine) {
      const double ratio = kTx81zFrequencyRatios[number][fine];
      const long hundredths = std::lround(ratio * 100);
      const Dx7Frequency decimal = DecimalConversion(hundredths);
      const Dx7Frequency got =
          ConvertFrequency(static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(fine));
      ASSERT_EQ(got.coarse, decimal.coarse) << number << "," << fine;
      ASSERT_LE(got.fine, 96) << number << "," << fine;
      if (got.fine != decimal.fine) {
        ++differing;
        EXPECT_EQ(got.fine + 1, decimal.fine) << number << "," << fine;
      }
    }
  }
  EXPECT_EQ(differing, 65);
}

}  // namespace
}  // namespace opalwing
