// Voices read once from their records: each TX81Z addition from its own place in
// either 4-operator form, each value taken in its instrument's range while the byte
// the record held stays beside it, and the six-operator forms alike.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "sysex/voice_records.h"
#include "tests/support/sysex_builders.h"
#include "voices/dx7_reading.h"
#include "voices/dx7_writing.h"
#include "voices/four_operator_reading.h"

namespace opalwing::voices {
namespace {

// What a TX81Z keeps for one operator beyond the other instruments, by operator
// number; every value differs from the others' so that a value read from another
// operator's place, or another field's, shows.
struct Additions {
  int fine;
  int fixed;
  int range;
  int waveform;
  int eg_shift;
};
constexpr std::array<Additions, 4> kAdditionsByOperator{{
    {9, 1, 7, 5, 3},    // OP1
    {2, 0, 2, 1, 0},    // OP2
    {15, 1, 5, 7, 1},   // OP3
    {4, 1, 0, 3, 2},    // OP4
}};
constexpr std::array<std::size_t, 4> kStorageOf{3, 1, 2, 0};   // OP1-OP4 in the records

template <std::size_t Bytes, typename Fields>
void WriteAdditions(std::span<std::uint8_t, Bytes> bytes, const Fields& fields) {
  for (std::size_t op = 0; op < 4; ++op) {
    const std::size_t s = kStorageOf[op];
    const Additions& a = kAdditionsByOperator[op];
    fields.fine[s].Write(bytes, static_cast<std::uint8_t>(a.fine));
    fields.fixed[s].Write(bytes, static_cast<std::uint8_t>(a.fixed));
    fields.range[s].Write(bytes, static_cast<std::uint8_t>(a.range));
    fields.waveform[s].Write(bytes, static_cast<std::uint8_t>(a.waveform));
    fields.eg_shift[s].Write(bytes, static_cast<std::uint8_t>(a.eg_shift));
  }
}

template <std::size_t Bytes>
struct AdditionFields {
  FieldSeries<Bytes, 4> fine, fixed, range, waveform, eg_shift;
};

void ExpectAdditions(const FourOperatorVoice& voice) {
  EXPECT_TRUE(voice.tx81z_additions);
  for (std::size_t op = 0; op < 4; ++op) {
    SCOPED_TRACE(::testing::Message() << "OP" << op + 1);
    const FourOperatorOperator& read = voice.operators[op];
    const Additions& a = kAdditionsByOperator[op];
    EXPECT_EQ(read.fine, a.fine);
    EXPECT_EQ(read.fixed_frequency, a.fixed != 0);
    EXPECT_EQ(read.fixed_range, a.range);
    EXPECT_EQ(static_cast<int>(static_cast<Waveform>(read.waveform)), a.waveform);
    EXPECT_EQ(read.eg_shift, a.eg_shift);
  }
}

TEST(FourOperatorReading, EachTx81zAdditionIsReadFromItsOwnPlaceInTheCombinedDump) {
  std::array<std::uint8_t, kAdditionalBlockBytes> block{};
  WriteAdditions<kAdditionalBlockBytes>(
      block, AdditionFields<kAdditionalBlockBytes>{additional_block::kFineFrequencies, additional_block::kFixedFrequencies,
                                                   additional_block::kFixedRanges, additional_block::kWaveforms,
                                                   additional_block::kEgShifts});
  // Read as the player and the conversion take it: from a whole combined dump.
  const testing::Bytes dump = testing::MakeCombinedDump(block, "FIXED");
  const auto bytes = std::span<const std::uint8_t>(dump);
  const FourOperatorVoice voice = ReadFourOperatorSingleVoice(
      bytes.subspan(kTx81zInnerMessageOffset + kSysexHeaderBytes).first<kFourOpSingleDataBytes>(),
      bytes.subspan(kTx81zAdditionalBlockOffset).first<kAdditionalBlockBytes>());
  ExpectAdditions(voice);
}

TEST(FourOperatorReading, EachTx81zAdditionIsReadFromItsOwnPlaceInTheBankRecord) {
  std::array<std::uint8_t, kFourOpBankVoiceBytes> record = testing::MakeFourOpBankRecord("FIXED");
  using L = FourOpBankLayout;
  WriteAdditions<kFourOpBankVoiceBytes>(
      record, AdditionFields<kFourOpBankVoiceBytes>{L::kFineFrequencies, L::kFixedFrequencies, L::kFixedRanges,
                                                    L::kWaveforms, L::kEgShifts});
  ExpectAdditions(ReadFourOperatorBankVoice(record));
}

TEST(FourOperatorReading, ASingleVoiceWithoutItsBlockHoldsTheOtherInstrumentsValues) {
  const FourOperatorVoice voice = ReadFourOperatorSingleVoice(testing::MakeFourOpSingleRecord("PLAIN"), std::nullopt);
  EXPECT_FALSE(voice.tx81z_additions);
  for (const FourOperatorOperator& op : voice.operators) {
    EXPECT_EQ(op.fine, 0);
    EXPECT_FALSE(op.fixed_frequency);
    EXPECT_EQ(static_cast<Waveform>(op.waveform), Waveform::kW1);
  }
}

// Stray bytes in the single record, whose fields are whole bytes: what the voice
// plays, and what the record held.
TEST(FourOperatorReading, AStrayByteIsTakenInRangeAndKeptAsTheRecordHeldIt) {
  using L = FourOpSingleLayout;
  std::array<std::uint8_t, kFourOpSingleDataBytes> record = testing::MakeFourOpSingleRecord("STRAY");
  const auto op1 = OperatorBlock<L, std::uint8_t>(record, 3);
  L::kAttackRate.Write(op1, 0x7F);
  L::kLevelScaling.Write(op1, 120);
  L::kAmEnable.Write(op1, 2);
  L::kDetune.Write(op1, 7);          // three bits: 7, past detune 6
  L::kFeedback.Write(record, 9);     // the chips read three bits: 1
  L::kPitchModSensitivity.Write(record, 12);   // likewise: 4
  L::kTranspose.Write(record, 60);
  L::kAmpModSensitivity.Write(record, 5);
  const FourOperatorVoice voice = ReadFourOperatorSingleVoice(record, std::nullopt);
  const FourOperatorOperator& op = voice.operators[0];
  struct Case {
    const char* name;
    int taken;
    int stored;
    int expected_taken;
    int expected_stored;
  };
  const Case cases[] = {
      {"attack rate", op.attack_rate, op.attack_rate.Stored(), 31, 127},
      {"level scaling", op.level_scaling, op.level_scaling.Stored(), 99, 120},
      {"AM enable", op.amp_mod_enable, op.amp_mod_enable.Stored(), 1, 2},
      {"detune", op.detune, op.detune.Stored(), 6, 7},
      {"feedback", voice.feedback, voice.feedback.Stored(), 1, 9},
      {"pitch sensitivity", voice.pitch_mod_sensitivity, voice.pitch_mod_sensitivity.Stored(), 4, 12},
      {"transpose", voice.transpose, voice.transpose.Stored(), 48, 60},
      {"AM sensitivity", voice.amp_mod_sensitivity, voice.amp_mod_sensitivity.Stored(), 3, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.taken, c.expected_taken) << c.name;
    EXPECT_EQ(c.stored, c.expected_stored) << c.name;
  }
}

TEST(FourOperatorReading, TheLfoWaveIsNamedAsTheDx7NumbersIt) {
  using L = FourOpBankLayout;
  std::array<std::uint8_t, kFourOpBankVoiceBytes> record = testing::MakeFourOpBankRecord("WAVES");
  // 4-operator numbering: saw up, square, triangle, sample and hold.
  const LfoWave expected[] = {LfoWave::kSawUp, LfoWave::kSquare, LfoWave::kTriangle, LfoWave::kSampleAndHold};
  for (std::uint8_t wave = 0; wave < 4; ++wave) {
    L::kLfoWave.Write(record, wave);
    EXPECT_EQ(static_cast<LfoWave>(ReadFourOperatorBankVoice(record).lfo_wave), expected[wave]) << int{wave};
  }
}

TEST(Dx7Reading, StrayBytesAreReadThroughTheBitsTheInstrumentReads) {
  using L = Dx7SingleLayout;
  std::array<std::uint8_t, kDx7SingleDataBytes> record{};
  const auto op6 = OperatorBlock<L, std::uint8_t>(record, 0);
  L::kCoarse.Write(op6, 0x3F);          // five bits read: 31
  L::kOscillatorMode.Write(op6, 2);     // one bit read: ratio
  L::kDetune.Write(op6, 20);            // past 14
  L::kAlgorithm.Write(record, 40);      // five bits read: 8, algorithm 9
  L::kLfoWave.Write(record, 7);         // past sample and hold (5)
  L::kPitchModSensitivity.Write(record, 9);   // past 7
  const Dx7Voice voice = ReadDx7SingleVoice(record);
  EXPECT_EQ(voice.operators[5].coarse, 31);
  EXPECT_EQ(voice.operators[5].coarse.Stored(), 0x3F);
  EXPECT_EQ(voice.operators[5].oscillator_mode, 0);
  EXPECT_EQ(voice.operators[5].detune, 14);
  EXPECT_EQ(voice.algorithm, 8);
  EXPECT_EQ(voice.algorithm.Stored(), 40);
  EXPECT_EQ(voice.lfo_wave, 5);
  EXPECT_EQ(voice.pitch_mod_sensitivity, 7);
}

// Every byte of the single record is some field's, so any record comes back whole,
// stray bytes included; in the bank record only the bits no field covers are lost.
TEST(Dx7Writing, AVoiceReadFromARecordWritesThatRecordBack) {
  std::array<std::uint8_t, kDx7SingleDataBytes> single{};
  for (std::size_t i = 0; i < single.size(); ++i) single[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0x7F);
  std::array<std::uint8_t, kDx7SingleDataBytes> single_again{};
  WriteDx7SingleVoice(ReadDx7SingleVoice(single), single_again);
  EXPECT_EQ(single_again, single);

  std::array<std::uint8_t, kDx7BankVoiceBytes> bank{};
  for (std::size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<std::uint8_t>((i * 53 + 5) & 0x7F);
  std::array<std::uint8_t, kDx7BankVoiceBytes> bank_again{};
  WriteDx7BankVoice(ReadDx7BankVoice(bank), bank_again);
  // Bits no field covers: byte 11 (curves) bits 4-7, 12 bit 7, 13 bits 5-7 of each
  // operator block; byte 111 bits 4-7 and 116 bit 7.
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    const std::size_t at = block * Dx7BankLayout::kOperatorStride;
    bank[at + 11] &= 0x0F;
    bank[at + 12] &= 0x7F;
    bank[at + 13] &= 0x1F;
  }
  bank[111] &= 0x0F;
  bank[116] &= 0x7F;
  EXPECT_EQ(bank_again, bank);
}

}  // namespace
}  // namespace opalwing::voices
