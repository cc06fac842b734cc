#include "conversion/translation/translate_voice.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/sysex_builders.h"

namespace opalwing {
namespace {

using testing::MakeFourOpBankRecord;
using testing::MakeFourOpSingleRecord;

// DX7 single record offsets used below, written out so the test does not lean on
// the layout constants it checks.
constexpr std::size_t kSingleBlock = 21;
constexpr std::size_t kBankBlock = 17;

std::array<std::uint8_t, 155> TranslateSingle(
    const std::array<std::uint8_t, 93>& source,
    std::optional<std::array<std::uint8_t, 23>> block = std::nullopt) {
  std::array<std::uint8_t, 155> target;
  target.fill(0xEE);  // every byte must be written
  std::optional<AdditionalBlock> additional;
  if (block) additional = AdditionalBlock(*block);
  TranslateSingleVoice(source, additional, target);
  return target;
}

std::array<std::uint8_t, 128> TranslateBank(const std::array<std::uint8_t, 128>& source,
                                            std::uint32_t slot = 0) {
  std::array<std::uint8_t, 128> target;
  target.fill(0xEE);
  TranslateBankVoice(source, slot, target);
  return target;
}

// One operator's envelope and level, set on storage index 0 (which algorithm 1 puts
// into DX7 OP6, block 0), and what the DX7 block must hold.
struct EnvelopeCase {
  int attack, decay1, decay2, release, decay1_level, output_level;
  std::array<int, 4> rates;
  std::array<int, 4> levels;
  int dx7_output_level;
};

class EnvelopeTranslationTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTranslationTest, SingleAndBankFormsMapThroughTheEgTables) {
  const EnvelopeCase& c = GetParam();
  auto single = MakeFourOpSingleRecord("ENV");
  single[52] = 0;  // algorithm 1: storage index 0 -> block 0
  const std::uint8_t op_values[] = {static_cast<std::uint8_t>(c.attack),
                                    static_cast<std::uint8_t>(c.decay1),
                                    static_cast<std::uint8_t>(c.decay2),
                                    static_cast<std::uint8_t>(c.release),
                                    static_cast<std::uint8_t>(c.decay1_level)};
  std::copy(std::begin(op_values), std::end(op_values), single.begin());
  single[10] = static_cast<std::uint8_t>(c.output_level);
  auto bank = MakeFourOpBankRecord("ENV");
  bank[40] = 0;
  std::copy(std::begin(op_values), std::end(op_values), bank.begin());
  bank[7] = static_cast<std::uint8_t>(c.output_level);

  const auto Dx7SingleLayout = TranslateSingle(single);
  const auto Dx7BankLayout = TranslateBank(bank);
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(Dx7SingleLayout[n], c.rates[n]) << "single rate " << n + 1;
    EXPECT_EQ(Dx7SingleLayout[4 + n], c.levels[n]) << "single level " << n + 1;
    EXPECT_EQ(Dx7BankLayout[n], c.rates[n]) << "bank rate " << n + 1;
    EXPECT_EQ(Dx7BankLayout[4 + n], c.levels[n]) << "bank level " << n + 1;
  }
  EXPECT_EQ(Dx7SingleLayout[16], c.dx7_output_level);
  EXPECT_EQ(Dx7BankLayout[14], c.dx7_output_level);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EnvelopeTranslationTest,
    ::testing::Values(
        // Top of every table is 99; decay 2 rate 0 holds the decay 1 level.
        EnvelopeCase{31, 31, 0, 15, 15, 99, {99, 99, 0, 99}, {99, 99, 99, 0}, 99},
        // Bottom of every table is 0.
        EnvelopeCase{0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, {99, 0, 0, 0}, 0},
        // Any decay 2 rate drops level 3 to 0.
        EnvelopeCase{16, 5, 31, 8, 7, 80, {63, 21, 99, 60}, {99, 62, 0, 0}, 87},
        EnvelopeCase{1, 17, 1, 14, 1, 79, {15, 57, 10, 94}, {99, 35, 0, 0}, 86},
        EnvelopeCase{22, 9, 0, 1, 12, 50, {82, 33, 0, 21}, {99, 84, 84, 0}, 57},
        // Whole bytes past a table take its last entry, never memory behind it.
        EnvelopeCase{200, 32, 255, 16, 99, 127, {99, 99, 99, 99}, {99, 99, 0, 0}, 99}));

TEST(TranslateVoice, AmplitudeModulationSensitivityIsGatedByTheOperatorsEnable) {
  auto single = MakeFourOpSingleRecord("AMS");
  single[52] = 0;
  single[61] = 3;
  single[0 * 13 + 8] = 0;  // OP4 (block 0) disabled
  single[2 * 13 + 8] = 1;  // OP3 (block 1) enabled
  const auto dx7 = TranslateSingle(single);
  EXPECT_EQ(dx7[0 * kSingleBlock + 14], 0);
  EXPECT_EQ(dx7[1 * kSingleBlock + 14], 3);

  auto bank = MakeFourOpBankRecord("AMS");
  bank[40] = 0;
  bank[45] = 3 << 2;
  bank[0 * 10 + 6] = 0x07;  // enable bit clear, other bits set
  bank[2 * 10 + 6] = 0x40;
  const auto Dx7BankLayout = TranslateBank(bank);
  EXPECT_EQ(Dx7BankLayout[0 * kBankBlock + 13], 0);
  EXPECT_EQ(Dx7BankLayout[1 * kBankBlock + 13], 3);
}

struct SmallTableCase {
  int detune, dx7_detune, rate_scaling, dx7_rate_scaling;
};

class SmallTableTest : public ::testing::TestWithParam<SmallTableCase> {};

TEST_P(SmallTableTest, DetuneAndRateScalingInBothForms) {
  const auto& c = GetParam();
  auto single = MakeFourOpSingleRecord("DET");
  single[52] = 0;
  single[12] = static_cast<std::uint8_t>(c.detune);
  single[6] = static_cast<std::uint8_t>(c.rate_scaling);
  auto bank = MakeFourOpBankRecord("DET");
  bank[40] = 0;
  bank[9] = static_cast<std::uint8_t>((c.rate_scaling << 3) | c.detune);
  const auto dx7 = TranslateSingle(single);
  EXPECT_EQ(dx7[20], c.dx7_detune);
  EXPECT_EQ(dx7[13], c.dx7_rate_scaling);
  const auto Dx7BankLayout = TranslateBank(bank);
  EXPECT_EQ(Dx7BankLayout[12], c.dx7_detune * 8 + c.dx7_rate_scaling);
}

INSTANTIATE_TEST_SUITE_P(Tables, SmallTableTest,
                         ::testing::Values(SmallTableCase{3, 7, 0, 1}, SmallTableCase{0, 4, 1, 2},
                                           SmallTableCase{6, 10, 2, 5}, SmallTableCase{7, 0, 3, 7}));

TEST(TranslateVoice, AlgorithmThreeReordersOperatorsOthersKeepTheUsualOrder) {
  struct Case {
    int algorithm, dx7_algorithm;
    std::array<int, 4> storage_of_slot;
  };
  for (const Case& c : {Case{2, 7, {2, 1, 0, 3}}, Case{7, 31, {0, 2, 1, 3}},
                        Case{0, 0, {0, 2, 1, 3}}, Case{5, 21, {0, 2, 1, 3}}}) {
    auto single = MakeFourOpSingleRecord("ALG");
    single[52] = static_cast<std::uint8_t>(c.algorithm);
    auto bank = MakeFourOpBankRecord("ALG");
    bank[40] = static_cast<std::uint8_t>(c.algorithm);
    // Output level marks each storage index: 10, 20, 30, 40 -> DX7 14, 26, 37, 47.
    const int marks[4] = {14, 26, 37, 47};
    for (int s = 0; s < 4; ++s) {
      single[s * 13 + 10] = static_cast<std::uint8_t>(10 * (s + 1));
      bank[s * 10 + 7] = static_cast<std::uint8_t>(10 * (s + 1));
    }
    const auto dx7 = TranslateSingle(single);
    const auto Dx7BankLayout = TranslateBank(bank);
    EXPECT_EQ(dx7[134], c.dx7_algorithm) << "algorithm " << c.algorithm;
    EXPECT_EQ(Dx7BankLayout[110], c.dx7_algorithm) << "algorithm " << c.algorithm;
    for (std::size_t slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(dx7[slot * kSingleBlock + 16], marks[c.storage_of_slot[slot]])
          << "algorithm " << c.algorithm << " slot " << slot;
      EXPECT_EQ(Dx7BankLayout[slot * kBankBlock + 14], marks[c.storage_of_slot[slot]])
          << "algorithm " << c.algorithm << " slot " << slot;
    }
  }
}

TEST(TranslateVoice, LfoWaveMapsToTheSameShapeInDx7Numbering) {
  const int dx7_waves[4] = {2, 3, 0, 5};
  for (int wave = 0; wave < 4; ++wave) {
    auto single = MakeFourOpSingleRecord("LFO");
    single[59] = static_cast<std::uint8_t>(wave);
    EXPECT_EQ(TranslateSingle(single)[142], dx7_waves[wave]) << wave;
  }
}

TEST(TranslateVoice, FineFrequencyComesFromTheAdditionalBlockOrIsZero) {
  auto single = MakeFourOpSingleRecord("FRQ");
  single[52] = 0;
  for (int s = 0; s < 4; ++s) single[s * 13 + 11] = 4;  // ratio 1.00 at fine 0
  const auto plain = TranslateSingle(single);
  for (std::size_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(plain[slot * kSingleBlock + 18], 1);
    EXPECT_EQ(plain[slot * kSingleBlock + 19], 0);
  }
  // Frequency number 4 with fine 8 is 1.50: coarse 1, fine 50. Only OP1 (storage 3,
  // block offset 17) gets it.
  std::array<std::uint8_t, 23> block{};
  block[17] = 8;
  const auto with_block = TranslateSingle(single, block);
  EXPECT_EQ(with_block[3 * kSingleBlock + 18], 1);
  EXPECT_EQ(with_block[3 * kSingleBlock + 19], 50);
  EXPECT_EQ(with_block[0 * kSingleBlock + 19], 0);

  auto bank = MakeFourOpBankRecord("FRQ");
  bank[40] = 0;
  for (int s = 0; s < 4; ++s) bank[s * 10 + 8] = 4;
  bank[80] = 0xF8;  // OP1 fine 8 in bits 0-3; the high bits are not part of it
  const auto Dx7BankLayout = TranslateBank(bank);
  EXPECT_EQ(Dx7BankLayout[3 * kBankBlock + 15], 1 * 2);
  EXPECT_EQ(Dx7BankLayout[3 * kBankBlock + 16], 50);
  EXPECT_EQ(Dx7BankLayout[0 * kBankBlock + 16], 0);
}

TEST(TranslateVoice, BankPacksModulationSensitivityWaveFeedbackAndCurves) {
  auto bank = MakeFourOpBankRecord("PCK");
  bank[45] = 0x5B;  // PMS 5, AMS 2, wave 3
  bank[40] = 0x7F;  // LFO sync (bit 6) is not copied; feedback 7, algorithm 8
  const auto dx7 = TranslateBank(bank);
  EXPECT_EQ(dx7[116], 0x5A);
  EXPECT_EQ(dx7[111], 15);
  EXPECT_EQ(dx7[110], 31);
  for (std::size_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(dx7[slot * kBankBlock + 8], 15) << "break point";
    EXPECT_EQ(dx7[slot * kBankBlock + 11], 4) << "curves";
  }
  bank[40] = 0;
  EXPECT_EQ(TranslateBank(bank)[111], 8);
}

TEST(TranslateVoice, FixedValuesAndEmptyOperatorsInEveryVoice) {
  const auto single = TranslateSingle(MakeFourOpSingleRecord("FIX"));
  const auto bank = TranslateBank(MakeFourOpBankRecord("FIX"));
  for (std::size_t i = 84; i < 126; ++i) EXPECT_EQ(single[i], 0) << "single byte " << i;
  for (std::size_t i = 68; i < 102; ++i) EXPECT_EQ(bank[i], 0) << "bank byte " << i;
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(single[126 + n], 99);
    EXPECT_EQ(single[130 + n], 50);
    EXPECT_EQ(bank[102 + n], 99);
    EXPECT_EQ(bank[106 + n], 50);
  }
  EXPECT_EQ(single[136], 1) << "key sync on";
  EXPECT_EQ(single[141], 0) << "LFO sync off";
  EXPECT_EQ(bank[111] & 0x08, 0x08) << "key sync on";
  EXPECT_EQ(bank[116] & 0x01, 0) << "LFO sync off";
  for (std::size_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(single[slot * kSingleBlock + 8], 15);
    EXPECT_EQ(single[slot * kSingleBlock + 9], 0);
    EXPECT_EQ(single[slot * kSingleBlock + 11], 0);
    EXPECT_EQ(single[slot * kSingleBlock + 12], 1);
    EXPECT_EQ(single[slot * kSingleBlock + 15], 0);
    EXPECT_EQ(single[slot * kSingleBlock + 17], 0);
  }
}

TEST(TranslateVoice, VoiceNamesCarryTheNumberNotTheOriginalName) {
  const auto single = TranslateSingle(MakeFourOpSingleRecord("BRASS 1"));
  EXPECT_EQ(std::string(single.begin() + 145, single.end()), "DX9. 1    ");
  const auto first = TranslateBank(MakeFourOpBankRecord("X"), 0);
  EXPECT_EQ(std::string(first.begin() + 118, first.end()), "DX9. 1    ");
  const auto tenth = TranslateBank(MakeFourOpBankRecord("X"), 9);
  EXPECT_EQ(std::string(tenth.begin() + 118, tenth.end()), "DX9.10    ");
  const auto twentieth = TranslateBank(MakeFourOpBankRecord("X"), 19);
  EXPECT_EQ(std::string(twentieth.begin() + 118, twentieth.end()), "DX9.20    ");
}

TEST(TranslateVoice, CopiedValuesStaySevenBitSoNoByteBreaksTheMessage) {
  auto single = MakeFourOpSingleRecord("HOT");
  for (std::size_t i : {53, 54, 55, 56, 57, 60, 62}) single[i] = 0xC5;
  for (int s = 0; s < 4; ++s) {
    single[s * 13 + 5] = 0xFF;  // level scaling
    single[s * 13 + 8] = 0xFF;  // AM enable as a stray byte
  }
  single[61] = 0x81;
  single[52] = 0xFA;  // algorithm read through its three bits: 2
  for (std::uint8_t byte : TranslateSingle(single)) EXPECT_LT(byte, 0x80);

  auto bank = MakeFourOpBankRecord("HOT");
  for (std::size_t i : {41, 42, 43, 44, 46}) bank[i] = 0xC5;
  for (int s = 0; s < 4; ++s) bank[s * 10 + 5] = 0xFF;
  for (std::uint8_t byte : TranslateBank(bank)) EXPECT_LT(byte, 0x80);
}

}  // namespace
}  // namespace opalwing
