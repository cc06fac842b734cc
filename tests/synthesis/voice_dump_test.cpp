// Voices read from DX7-format dumps: the single and the packed bank record give the
// same patch, values out of range are taken in range, only DX7 dumps are played, and
// what is wrong with a playable dump is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <string>

#include "synthesis/voice_dump.h"
#include "synthesis/voice_patch.h"
#include "voices/dx7_reading.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/dx7_voice_builders.h"

namespace opalwing::synthesis {
namespace {

using opalwing::testing::Bytes;

bool SamePatch(const Patch& a, const Patch& b) {
  for (std::size_t k = 0; k < kMaxOperators; ++k) {
    const OperatorPatch& x = a.operators[k];
    const OperatorPatch& y = b.operators[k];
    if (x.envelope.rates != y.envelope.rates || x.envelope.levels != y.envelope.levels ||
        x.scaling.break_point != y.scaling.break_point || x.scaling.left_depth != y.scaling.left_depth ||
        x.scaling.right_depth != y.scaling.right_depth || x.scaling.left_curve != y.scaling.left_curve ||
        x.scaling.right_curve != y.scaling.right_curve || x.rate_scaling != y.rate_scaling ||
        x.amp_mod_sensitivity != y.amp_mod_sensitivity || x.velocity_sensitivity != y.velocity_sensitivity ||
        x.output_level != y.output_level || x.fixed_frequency != y.fixed_frequency ||
        x.coarse != y.coarse || x.fine != y.fine || x.detune != y.detune) {
      return false;
    }
  }
  return a.algorithm.carriers == b.algorithm.carriers && a.algorithm.modulators == b.algorithm.modulators &&
         a.feedback == b.feedback && a.key_sync == b.key_sync && a.lfo.speed == b.lfo.speed &&
         a.lfo.delay == b.lfo.delay && a.lfo.pitch_depth == b.lfo.pitch_depth &&
         a.lfo.amp_depth == b.lfo.amp_depth && a.lfo.sync == b.lfo.sync && a.lfo.wave == b.lfo.wave &&
         a.lfo.pitch_sensitivity == b.lfo.pitch_sensitivity &&
         a.pitch_envelope.rates == b.pitch_envelope.rates &&
         a.pitch_envelope.levels == b.pitch_envelope.levels && a.transpose == b.transpose;
}

TEST(VoiceDump, SingleAndBankRecordsOfOneVoiceGiveTheSamePatch) {
  const auto single = opalwing::testing::MakeDx7SingleRecord("BRASS 1");
  const Patch from_single = MakeDx7Patch(voices::ReadDx7SingleVoice(single));
  const Patch from_bank = MakeDx7Patch(voices::ReadDx7BankVoice(opalwing::testing::PackDx7BankRecord(single)));
  EXPECT_TRUE(SamePatch(from_single, from_bank));
  // Block 0 is OP6: the builder gives operator n an output level of 90 + n.
  EXPECT_EQ(from_single.operators[0].output_level, 91);
  EXPECT_EQ(from_single.operators[5].output_level, 96);
  EXPECT_EQ(from_single.algorithm.carriers, kDx7AlgorithmTable[opalwing::testing::kBuilderAlgorithm].carriers);
}

TEST(VoiceDump, ValuesBeyondTheirRangeAreTakenInRange) {
  auto single = opalwing::testing::MakeDx7SingleRecord("WILD");
  single.fill(0x7F);
  const Patch patch = MakeDx7Patch(voices::ReadDx7SingleVoice(single));
  EXPECT_EQ(patch.operators[0].output_level, 99);
  EXPECT_EQ(patch.operators[0].envelope.rates[0], 99);
  EXPECT_EQ(patch.operators[0].detune, 14);
  EXPECT_EQ(patch.operators[0].coarse, 31);
  EXPECT_EQ(patch.operators[0].scaling.left_curve, ScalingCurve::kPlusLinear);
  EXPECT_EQ(patch.operators[0].amp_mod_sensitivity, 3);
  EXPECT_EQ(patch.algorithm.carriers, kDx7AlgorithmTable[31].carriers);
  EXPECT_EQ(patch.feedback, 7);
  EXPECT_EQ(patch.lfo.wave, LfoWave::kSampleAndHold);
  EXPECT_EQ(patch.lfo.pitch_sensitivity, 7);
  EXPECT_EQ(patch.transpose, 48);
}

struct DumpCase {
  const char* name;
  Bytes file;
  DumpProblem problem;
  std::size_t voices;
  std::uint8_t notes;
};

constexpr std::uint8_t Notes(std::initializer_list<DumpNote> notes) {
  std::uint8_t bits = 0;
  for (DumpNote note : notes) bits |= static_cast<std::uint8_t>(note);
  return bits;
}

TEST(VoiceDump, WhatIsPlayableIsPlayedAndWhatWasWrongIsSaid) {
  using enum DumpNote;
  const auto single = opalwing::testing::MakeDx7SingleRecord("ONE");
  const Bytes single_dump = opalwing::testing::FrameMessage(5, 0, single);
  const Bytes bank_dump = opalwing::testing::MakeDx7BankMessage();
  Bytes unterminated = single_dump;
  unterminated.push_back(0x00);
  Bytes other_maker = single_dump;
  other_maker[1] = 0x42;
  Bytes channel_16 = single_dump;
  channel_16[2] = 16;
  Bytes format_5 = single_dump;
  format_5[3] = 5;
  Bytes wrong_checksum = bank_dump;
  wrong_checksum[wrong_checksum.size() - 2] ^= 0x01;
  Bytes count_7f7f = bank_dump;
  count_7f7f[4] = count_7f7f[5] = 0x7F;
  // Random bytes after a bank's header: some above 7F, and so a checksum that fails.
  Bytes random_data = bank_dump;
  for (std::size_t i = 6; i + 2 < random_data.size(); ++i) random_data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  std::replace(random_data.begin() + 6, random_data.end() - 1, std::uint8_t{0xF7}, std::uint8_t{0x00});
  Bytes bank_said_single = bank_dump;
  bank_said_single[3] = 0;
  Bytes short_bank(bank_dump.begin(), bank_dump.begin() + 4000);
  short_bank.back() = 0xF7;
  Bytes two_banks = bank_dump;
  two_banks.insert(two_banks.end(), bank_dump.begin(), bank_dump.end());
  Bytes header_only(bank_dump.begin(), bank_dump.begin() + 6);
  header_only.push_back(0xF7);
  const std::array<std::uint8_t, kAdditionalBlockBytes> additional{};
  const Bytes combined = opalwing::testing::MakeCombinedDump(additional, "TX81Z");
  Bytes combined_without_voice(combined.begin(), combined.begin() + kTx81zInnerMessageOffset);
  // The additional block's message, then a format 3 message of nothing but its frame.
  Bytes combined_short_tail(combined.begin(), combined.begin() + kTx81zInnerMessageOffset);
  combined_short_tail.insert(combined_short_tail.end(), {0xF0, 0x43, 0x00, 0x03, 0xF7});
  Bytes combined_wrong_text = combined;
  combined_wrong_text[15] = 'F';   // "LM  8976AF"
  Bytes combined_bank_inside = combined;
  combined_bank_inside[kTx81zInnerMessageOffset + 3] = 4;
  Bytes combined_bad_block_sum = combined;
  combined_bad_block_sum[kTx81zInnerMessageOffset - 2] ^= 0x01;
  for (const DumpCase& c : {
           DumpCase{"single voice, any channel", single_dump, DumpProblem::kNone, 1, 0},
           DumpCase{"bank", bank_dump, DumpProblem::kNone, 32, 0},
           DumpCase{"wrong checksum", wrong_checksum, DumpProblem::kNone, 32, Notes({kChecksum})},
           DumpCase{"byte count 7F 7F", count_7f7f, DumpProblem::kNone, 32, Notes({kByteCount})},
           DumpCase{"random bytes after a header", random_data, DumpProblem::kNone, 32, Notes({kHighDataBits, kChecksum})},
           DumpCase{"a bank whose format byte says single", bank_said_single, DumpProblem::kNone, 1,
                    Notes({kByteCount, kLongerThanFormat, kChecksum})},
           DumpCase{"bank cut short", short_bank, DumpProblem::kNone, 31, Notes({kTruncated})},
           DumpCase{"two banks in one file", two_banks, DumpProblem::kNone, 32, Notes({kMoreMessages})},
           DumpCase{"a header and nothing else", header_only, DumpProblem::kTooShort, 0, 0},
           DumpCase{"4-operator single", opalwing::testing::MakeSingleVoiceMessage("FOUR"), DumpProblem::kNone, 1, 0},
           DumpCase{"4-operator bank", opalwing::testing::MakeBankMessage(), DumpProblem::kNone, 32, 0},
           DumpCase{"TX81Z single voice with its additional block", combined, DumpProblem::kNone, 1, 0},
           DumpCase{"TX81Z additional block, wrong checksum", combined_bad_block_sum, DumpProblem::kNone, 1,
                    Notes({kChecksum})},
           DumpCase{"TX81Z additional block and no voice", combined_without_voice, DumpProblem::kTooShort, 0, 0},
           DumpCase{"TX81Z additional block, then a voice message of 5 bytes", combined_short_tail,
                    DumpProblem::kTooShort, 0, 0},
           DumpCase{"TX81Z dump with a wrong header text", combined_wrong_text, DumpProblem::kBadCombinedDump, 0, 0},
           DumpCase{"TX81Z additional block, then a bank", combined_bank_inside, DumpProblem::kBadCombinedDump, 0, 0},
           DumpCase{"text", Bytes{'h', 'i'}, DumpProblem::kNotSysex, 0, 0},
           DumpCase{"empty", Bytes{}, DumpProblem::kNotSysex, 0, 0},
           DumpCase{"no F7 at the end", unterminated, DumpProblem::kNotSysex, 0, 0},
           DumpCase{"another maker", other_maker, DumpProblem::kNotYamaha, 0, 0},
           DumpCase{"channel byte 16", channel_16, DumpProblem::kBadChannel, 0, 0},
           DumpCase{"format 5", format_5, DumpProblem::kUnknownFormat, 0, 0},
       }) {
    SCOPED_TRACE(c.name);
    const VoiceDump dump = FindDumpVoices(c.file);
    EXPECT_EQ(dump.problem, c.problem);
    EXPECT_EQ(dump.VoiceCount(), c.voices);
    EXPECT_EQ(dump.notes, c.notes);
    EXPECT_EQ(ReadDumpVoice(dump, c.voices).has_value(), false) << "nothing past the last voice";
    if (c.voices > 0) {
      EXPECT_TRUE(ReadDumpVoice(dump, c.voices - 1).has_value());
      EXPECT_EQ(DumpVoiceName(dump, c.voices - 1).size(), kVoiceNameBytes);
    }
  }
}

TEST(VoiceDump, EveryNoteHasItsOwnSentence) {
  std::set<std::string> sentences;
  for (unsigned bit = 1; bit <= kAllDumpNotes; bit <<= 1) {
    const std::string sentence = DescribeDumpNote(static_cast<DumpNote>(bit));
    EXPECT_FALSE(sentence.empty()) << bit;
    sentences.insert(sentence);
  }
  EXPECT_EQ(sentences.size(), 6u);
}

TEST(VoiceDump, ACutBankPlaysTheVoicesItStillHolds) {
  const Bytes bank = opalwing::testing::MakeDx7BankMessage();
  Bytes cut(bank.begin(), bank.begin() + 6 + 128 * 3 + 50);
  cut.push_back(0xF7);
  const VoiceDump dump = FindDumpVoices(cut);
  ASSERT_EQ(dump.VoiceCount(), 3u);
  EXPECT_EQ(ReadDumpVoice(dump, 2)->transpose, ReadDumpVoice(FindDumpVoices(bank), 2)->transpose);
}

TEST(VoiceDump, EachBankVoiceIsReadFromItsOwnRecord) {
  const Bytes bank = opalwing::testing::MakeDx7BankMessage();
  const VoiceDump dump = FindDumpVoices(bank);   // a view of bank's bytes
  ASSERT_EQ(dump.VoiceCount(), 32u);
  for (std::size_t v = 0; v < 32; ++v) {
    // The bank builder gives voice v a transpose of 24 + v % 13 - 6.
    EXPECT_EQ(ReadDumpVoice(dump, v)->transpose, static_cast<int>(24 + v % 13 - 6)) << v;
  }
}

// The player takes a combined dump's fixed frequencies, ranges included, from its block.
TEST(VoiceDump, ACombinedDumpPlaysTheFixedFrequenciesOfItsBlock) {
  std::array<std::uint8_t, kAdditionalBlockBytes> block{};
  // OP1 (storage index 3) fixed in range 7, OP3 (storage index 2) fixed in range 2.
  additional_block::kFixedFrequencies[3].Write(block, 1);
  additional_block::kFixedRanges[3].Write(block, 7);
  additional_block::kFixedFrequencies[2].Write(block, 1);
  additional_block::kFixedRanges[2].Write(block, 2);
  const Bytes combined = opalwing::testing::MakeCombinedDump(block, "FIXED");
  const std::optional<Patch> patch = ReadDumpVoice(FindDumpVoices(combined), 0);
  ASSERT_TRUE(patch.has_value());
  const auto& ops = patch->four_operator.operators;
  EXPECT_TRUE(ops[0].fixed_frequency);
  EXPECT_EQ(ops[0].fixed_range, 7);
  EXPECT_FALSE(ops[1].fixed_frequency);
  EXPECT_TRUE(ops[2].fixed_frequency);
  EXPECT_EQ(ops[2].fixed_range, 2);
  EXPECT_EQ(ops[3].fixed_range, 0);
}

}  // namespace
}  // namespace opalwing::synthesis
