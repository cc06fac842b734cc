// What the change list says of a voice, and that it says what the conversion wrote.
#include "conversion/translation/voice_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/sysex_builders.h"

namespace opalwing {

void PrintTo(const VoiceChange& change, std::ostream* out) { *out << FormatVoiceChange(change); }

namespace {

using testing::Bytes;

// Record offsets are written out, as in translate_voice_test.cpp, so that the test does
// not lean on the layout constants the code reads through. Operators are stored OP4,
// OP2, OP3, OP1; a DX7 record holds them in blocks OP4, OP3, OP2, OP1 (block 0 first)
// for every algorithm but 3.
constexpr std::size_t kSingleStride = 13;
constexpr std::size_t kBankStride = 10;
constexpr std::size_t kDx7SingleStride = 21;
constexpr std::size_t kDx7BankStride = 17;
constexpr std::size_t kStorageOf[5] = {0, 3, 1, 2, 0};  // by OP number
constexpr std::size_t kBlockOf[5] = {0, 3, 2, 1, 0};    // by OP number

// A TX81Z single voice with its additional block, a single voice alone, a bank voice.
enum class Form { kCombined, kSingle, kBank };

struct MadeVoice {
  std::array<std::uint8_t, kFourOpSingleDataBytes> single = testing::MakeFourOpSingleRecord("MADE");
  std::array<std::uint8_t, kAdditionalBlockBytes> block{};
  std::array<std::uint8_t, kFourOpBankVoiceBytes> bank = testing::MakeFourOpBankRecord("MADE");
};

// A voice that a DX9 holds exactly: every envelope value at an end of its scale, no
// level scaling or velocity sensitivity, a flat pitch envelope, ratio 1.00, and every
// TX81Z addition at its neutral value.
MadeVoice ExactVoice() {
  MadeVoice voice;
  const std::uint8_t envelope[5] = {31, 31, 0, 15, 15};  // AR, D1R, D2R, RR, D1L
  for (std::size_t s = 0; s < 4; ++s) {
    std::copy(std::begin(envelope), std::end(envelope), voice.single.begin() + kSingleStride * s);
    std::copy(std::begin(envelope), std::end(envelope), voice.bank.begin() + kBankStride * s);
    voice.single[kSingleStride * s + 5] = 0;  // level scaling
    voice.single[kSingleStride * s + 9] = 0;  // velocity sensitivity
    voice.bank[kBankStride * s + 5] = 0;
    voice.bank[kBankStride * s + 6] = 0;      // velocity, EG bias, AM enable
  }
  for (std::size_t n = 0; n < 3; ++n) {
    voice.single[87 + n] = 99;
    voice.single[90 + n] = 50;
    voice.bank[67 + n] = 99;
    voice.bank[70 + n] = 50;
  }
  return voice;
}

VoiceChanges Describe(const MadeVoice& voice, Form form) {
  switch (form) {
    case Form::kCombined: return DescribeSingleVoiceChanges(voice.single, AdditionalBlock(voice.block));
    case Form::kSingle: return DescribeSingleVoiceChanges(voice.single, std::nullopt);
    case Form::kBank: return DescribeBankVoiceChanges(voice.bank);
  }
  return {};
}

// The DX7 record the conversion writes for the voice.
Bytes Written(const MadeVoice& voice, Form form) {
  if (form == Form::kBank) {
    std::array<std::uint8_t, kDx7BankVoiceBytes> record;
    TranslateBankVoice(voice.bank, 0, record);
    return Bytes(record.begin(), record.end());
  }
  std::array<std::uint8_t, kDx7SingleDataBytes> record;
  std::optional<AdditionalBlock> block;
  if (form == Form::kCombined) block = AdditionalBlock(voice.block);
  TranslateSingleVoice(voice.single, block, record);
  return Bytes(record.begin(), record.end());
}

constexpr std::size_t SingleByte(int op, std::size_t offset) { return kSingleStride * kStorageOf[op] + offset; }
constexpr std::size_t BankByte(int op, std::size_t offset) { return kBankStride * kStorageOf[op] + offset; }
constexpr std::size_t Dx7SingleByte(int op, std::size_t offset) { return kDx7SingleStride * kBlockOf[op] + offset; }
constexpr std::size_t Dx7BankByte(int op, std::size_t offset) { return kDx7BankStride * kBlockOf[op] + offset; }

struct WrittenByte {
  std::size_t offset;  // in the DX7 record
  int value;
};

struct ChangeCase {
  const char* what;
  Form form;
  void (*edit)(MadeVoice&);
  VoiceChanges expected;
  // The bytes the entries speak of, as the conversion wrote them.
  std::vector<WrittenByte> written;
  // What was dropped changed nothing written: the record is the exact voice's.
  bool dropped = false;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

const ChangeCase kChangeCases[] = {
    {"waveform of a combined dump", Form::kCombined,
     [](MadeVoice& v) { v.block[5 * kStorageOf[2] + 3] = 2; },
     {{2, "waveform W3 became a sine"}}, {}, true},
    {"waveform in a bank", Form::kBank,
     [](MadeVoice& v) { v.bank[74 + 2 * kStorageOf[4]] = 7 << 4; },
     {{4, "waveform W8 became a sine"}}, {}, true},
    {"fixed frequency of a combined dump", Form::kCombined,
     [](MadeVoice& v) {
       v.single[SingleByte(1, 11)] = 12;
       v.block[5 * kStorageOf[1]] = 1;
     },
     {{1, "fixed frequency became ratio 3.45 (coarse 3, fine 15)"}},
     {{Dx7SingleByte(1, 18), 3}, {Dx7SingleByte(1, 19), 15}}},
    {"fixed frequency in a bank", Form::kBank,
     [](MadeVoice& v) { v.bank[73 + 2 * kStorageOf[3]] = 0x08; },
     {{3, "fixed frequency became ratio 1.00 (coarse 1, fine 0)"}},
     {{Dx7BankByte(3, 15), 1 << 1}, {Dx7BankByte(3, 16), 0}}},
    {"ratio moved by twelve cents", Form::kSingle, [](MadeVoice& v) { v.single[SingleByte(2, 11)] = 5; },
     {{2, "ratio 1.41 became 1.40 (coarse 1, fine 40), -12 cents"}},
     {{Dx7SingleByte(2, 18), 1}, {Dx7SingleByte(2, 19), 40}}},
    {"ratio below 1 shown to the half step of coarse 0", Form::kSingle,
     [](MadeVoice& v) { v.single[SingleByte(3, 11)] = 1; },
     {{3, "ratio 0.71 became 0.705 (coarse 0, fine 41), -12 cents"}},
     {{Dx7SingleByte(3, 18), 0}, {Dx7SingleByte(3, 19), 41}}},
    {"ratio with the fine value of the block", Form::kCombined,
     [](MadeVoice& v) {
       v.single[SingleByte(1, 11)] = 9;
       v.block[5 * kStorageOf[1] + 2] = 3;
     },
     {{1, "ratio 3.08 became 3.06 (coarse 3, fine 2), -11 cents"}},
     {{Dx7SingleByte(1, 18), 3}, {Dx7SingleByte(1, 19), 2}}},
    {"ratio just over a cent away", Form::kBank,
     [](MadeVoice& v) {
       v.bank[BankByte(4, 8)] = 49;
       v.bank[74 + 2 * kStorageOf[4]] = 3;
     },
     {{4, "ratio 17.18 became 17.17 (coarse 17, fine 1), -1 cent"}},
     {{Dx7BankByte(4, 15), 17 << 1}, {Dx7BankByte(4, 16), 1}}},
    // 18.37 became 18.36, less than a cent away: not listed.
    {"ratio within a cent", Form::kBank, [](MadeVoice& v) { v.bank[BankByte(4, 8)] = 52; }, {},
     {{Dx7BankByte(4, 15), 18 << 1}, {Dx7BankByte(4, 16), 2}}},
    {"envelope between the ends of its scales", Form::kSingle,
     [](MadeVoice& v) {
       v.single[SingleByte(3, 0)] = 20;
       v.single[SingleByte(3, 2)] = 5;
       v.single[SingleByte(3, 4)] = 12;
     },
     {{3, "envelope AR 20, D1R 31, D1L 12, D2R 5, RR 15 became rates 77 99 21 99, levels 99 84 0 0"}},
     {{Dx7SingleByte(3, 0), 77}, {Dx7SingleByte(3, 1), 99}, {Dx7SingleByte(3, 2), 21},
      {Dx7SingleByte(3, 3), 99}, {Dx7SingleByte(3, 5), 84}, {Dx7SingleByte(3, 6), 0}}},
    {"envelope byte past its scale", Form::kBank, [](MadeVoice& v) { v.bank[BankByte(4, 0)] = 200; },
     {{4, "envelope AR 200, D1R 31, D1L 15, D2R 0, RR 15 became rates 99 99 0 99, levels 99 99 99 0"}},
     {{Dx7BankByte(4, 0), 99}, {Dx7BankByte(4, 6), 99}}},
    {"level scaling", Form::kSingle, [](MadeVoice& v) { v.single[SingleByte(1, 5)] = 40; },
     {{1, "level scaling 40 became the -EXP right curve, depth 40, above C1"}},
     {{Dx7SingleByte(1, 8), 15}, {Dx7SingleByte(1, 10), 40}, {Dx7SingleByte(1, 12), 1}}},
    {"velocity sensitivity of a single voice", Form::kSingle,
     [](MadeVoice& v) { v.single[SingleByte(4, 9)] = 5; },
     {{4, "velocity sensitivity 5 became 0"}}, {{Dx7SingleByte(4, 15), 0}}, true},
    {"velocity sensitivity in a bank", Form::kBank, [](MadeVoice& v) { v.bank[BankByte(2, 6)] = 7; },
     {{2, "velocity sensitivity 7 became 0"}}, {{Dx7BankByte(2, 13), 0}}, true},
    {"EG bias sensitivity of a single voice", Form::kSingle,
     [](MadeVoice& v) { v.single[SingleByte(3, 7)] = 2; },
     {{3, "EG bias sensitivity 2 was dropped"}}, {}, true},
    {"EG bias sensitivity in a bank", Form::kBank, [](MadeVoice& v) { v.bank[BankByte(1, 6)] = 5 << 3; },
     {{1, "EG bias sensitivity 5 was dropped"}}, {}, true},
    {"EG shift of a combined dump", Form::kCombined,
     [](MadeVoice& v) { v.block[5 * kStorageOf[2] + 4] = 1; },
     {{2, "EG shift 48 dB was dropped"}}, {}, true},
    {"EG shift in a bank", Form::kBank, [](MadeVoice& v) { v.bank[73 + 2 * kStorageOf[3]] = 3 << 4; },
     {{3, "EG shift 12 dB was dropped"}}, {}, true},
    {"reverb rate of a combined dump", Form::kCombined, [](MadeVoice& v) { v.block[20] = 3; },
     {{0, "reverb rate 3 was dropped"}}, {}, true},
    {"reverb rate in a bank", Form::kBank, [](MadeVoice& v) { v.bank[81] = 7; },
     {{0, "reverb rate 7 was dropped"}}, {}, true},
    {"LFO sync of a single voice", Form::kSingle, [](MadeVoice& v) { v.single[58] = 1; },
     {{0, "LFO sync became off"}}, {{141, 0}}, true},
    {"LFO sync in a bank", Form::kBank, [](MadeVoice& v) { v.bank[40] |= 0x40; },
     {{0, "LFO sync became off"}}, {}, true},
    {"pitch envelope of a single voice", Form::kSingle,
     [](MadeVoice& v) {
       v.single[88] = 80;
       v.single[90] = 48;
     },
     {{0, "pitch envelope rates 99 80 99, levels 48 50 50 became flat"}},
     {{126, 99}, {127, 99}, {128, 99}, {129, 99}, {130, 50}, {131, 50}, {132, 50}, {133, 50}}, true},
    {"pitch envelope in a bank", Form::kBank,
     [](MadeVoice& v) {
       v.bank[70] = 60;
       v.bank[72] = 40;
     },
     {{0, "pitch envelope rates 99 99 99, levels 60 50 40 became flat"}},
     {{106, 50}, {107, 50}, {108, 50}, {109, 50}}, true},
    // Levels all 50 hold the pitch whatever the rates.
    {"pitch envelope rates alone", Form::kBank,
     [](MadeVoice& v) {
       v.bank[67] = 10;
       v.bank[69] = 30;
     },
     {}, {}, true},
    // Six zeros: a DX27 or DX100 keeps no pitch envelope there.
    {"no pitch envelope at all", Form::kBank,
     [](MadeVoice& v) { std::fill(v.bank.begin() + 67, v.bank.begin() + 73, std::uint8_t{0}); },
     {}, {}, true},
    {"a pitch envelope of zeros but one", Form::kBank,
     [](MadeVoice& v) {
       std::fill(v.bank.begin() + 67, v.bank.begin() + 73, std::uint8_t{0});
       v.bank[72] = 1;
     },
     {{0, "pitch envelope rates 0 0 0, levels 0 0 1 became flat"}}, {}, true},
    // Algorithm 3 puts OP2 into DX7 block 1; the list still names it OP2, and gives the
    // whole voice's entries first.
    {"algorithm 3, several entries in order", Form::kBank,
     [](MadeVoice& v) {
       v.bank[40] = 2 | 0x40;
       v.bank[BankByte(2, 8)] = 5;
       v.bank[BankByte(4, 6)] = 1;
     },
     {{0, "LFO sync became off"},
      {2, "ratio 1.41 became 1.40 (coarse 1, fine 40), -12 cents"},
      {4, "velocity sensitivity 1 became 0"}},
     {{kDx7BankStride * 1 + 15, 1 << 1}, {kDx7BankStride * 1 + 16, 40}}},
};

class VoiceChangesTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(VoiceChangesTest, ListWhatTheWrittenVoiceDoesNotKeep) {
  const ChangeCase& c = GetParam();
  MadeVoice voice = ExactVoice();
  c.edit(voice);
  EXPECT_EQ(Describe(voice, c.form), c.expected);
  const Bytes written = Written(voice, c.form);
  for (const WrittenByte& byte : c.written) {
    EXPECT_EQ(written[byte.offset], byte.value) << "DX7 record byte " << byte.offset;
  }
  if (c.dropped) {
    EXPECT_EQ(written, Written(ExactVoice(), c.form));
  }
}

INSTANTIATE_TEST_SUITE_P(MadeVoices, VoiceChangesTest, ::testing::ValuesIn(kChangeCases),
                         testing::NameFromWhat());

TEST(VoiceChanges, AVoiceADx9HoldsExactlyListsNothingInAnyForm) {
  for (const Form form : {Form::kCombined, Form::kSingle, Form::kBank}) {
    EXPECT_EQ(Describe(ExactVoice(), form), VoiceChanges{}) << static_cast<int>(form);
  }
}

// A single voice alone has no TX81Z additions, so there is nothing of them to list.
TEST(VoiceChanges, ASingleVoiceWithoutItsBlockHasNoTx81zEntries) {
  MadeVoice voice = ExactVoice();
  voice.block.fill(0x7F);
  EXPECT_EQ(Describe(voice, Form::kSingle), VoiceChanges{});
  EXPECT_FALSE(Describe(voice, Form::kCombined).empty());
}

// Every byte 0xFF: whole-byte fields are shown as read, bit groups give only their
// bits, and the frequency entry gives what the conversion wrote.
TEST(VoiceChanges, StrayBytesAreShownAsReadAndNeverReachPastATable) {
  MadeVoice voice;
  voice.single.fill(0xFF);
  voice.block.fill(0xFF);
  VoiceChanges expected{{0, "pitch envelope rates 255 255 255, levels 255 255 255 became flat"},
                        {0, "LFO sync became off"},
                        {0, "reverb rate 7 was dropped"}};
  for (int op = 1; op <= 4; ++op) {
    for (const char* text :
         {"fixed frequency became ratio 27.54 (coarse 27, fine 2)", "waveform W8 became a sine",
          "envelope AR 255, D1R 255, D1L 255, D2R 255, RR 255 became rates 99 99 99 99, levels 99 99 0 0",
          "level scaling 255 became the -EXP right curve, depth 127, above C1",
          "velocity sensitivity 255 became 0", "EG bias sensitivity 255 was dropped",
          "EG shift 12 dB was dropped"}) {
      expected.push_back({op, text});
    }
  }
  EXPECT_EQ(Describe(voice, Form::kCombined), expected);
  const Bytes written = Written(voice, Form::kCombined);
  EXPECT_EQ(written[Dx7SingleByte(1, 18)], 27);
  EXPECT_EQ(written[Dx7SingleByte(1, 19)], 2);

  voice.bank.fill(0xFF);
  const VoiceChanges bank = Describe(voice, Form::kBank);
  EXPECT_NE(std::find(bank.begin(), bank.end(), VoiceChange{2, "velocity sensitivity 7 became 0"}), bank.end());
  EXPECT_NE(std::find(bank.begin(), bank.end(), VoiceChange{2, "EG bias sensitivity 7 was dropped"}), bank.end());
}

TEST(VoiceChanges, FormattedEntriesNameTheirOperator) {
  EXPECT_EQ(FormatVoiceChange({2, "waveform W3 became a sine"}), "OP2: waveform W3 became a sine");
  EXPECT_EQ(FormatVoiceChange({0, "reverb rate 3 was dropped"}), "reverb rate 3 was dropped");
}

}  // namespace
}  // namespace opalwing
