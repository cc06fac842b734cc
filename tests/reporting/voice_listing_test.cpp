#include "reporting/voice_listing.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/case_names.h"
#include "tests/support/memory_pane.h"

namespace opalwing {
namespace {

// A DX7 bank voice whose packed bytes each show one listed value.
std::array<std::uint8_t, 128> MakeBankVoice() {
  std::array<std::uint8_t, 128> voice{};
  for (int k = 0; k < 6; ++k) {
    std::uint8_t* op = voice.data() + 17 * k;
    for (int n = 0; n < 4; ++n) {
      op[n] = static_cast<std::uint8_t>(90 + n + k);      // rates
      op[4 + n] = static_cast<std::uint8_t>(n + k);       // levels
    }
    op[10] = 33;
    op[12] = 0x3B;  // detune 7, rate scaling 3
    op[13] = 0x1E;  // velocity 7 (not listed), AMS 2
    op[14] = static_cast<std::uint8_t>(80 + k);
    op[15] = 0x23;  // coarse 17, oscillator mode 1
    op[16] = 5;
  }
  voice[110] = 31;
  voice[111] = 0x0F;  // key sync 1, feedback 7
  voice[112] = 35;
  voice[113] = 4;
  voice[114] = 6;
  voice[115] = 0;
  voice[116] = 0x5A;  // PMS 5, wave 5
  voice[117] = 24;
  const char name[10] = {'E', '.', 'P', 'I', 'A', 'N', 'O', 0, 'Z', 'Z'};
  std::copy(std::begin(name), std::end(name), voice.begin() + 118);
  return voice;
}

std::string OperatorLines(int label, int k) {
  char text[400];
  std::snprintf(text, sizeof text,
                "----------- OP %d --------------\r\n"
                "Coarse:17 Fine:05 Det:07 AModSen:2 KSRate:3 KSLevel:33 OutLevel:%02d\r\n"
                "L1:%02d L2:%02d L3:%02d L4:%02d\r\nR1:%02d R2:%02d R3:%02d R4:%02d\r\n\r\n",
                label, 80 + k, k, k + 1, k + 2, k + 3, 90 + k, 91 + k, 92 + k, 93 + k);
  return text;
}

void ListMadeBankVoice() {
  const auto voice = MakeBankVoice();
  ListBankVoice(voice, 6);
}

// A DX7 single voice message whose unpacked bytes each show one listed value.
void ListMadeSingleVoice() {
  std::array<std::uint8_t, 163> message{};
  message[0] = 0xF0;
  std::uint8_t* record = message.data() + 6;
  for (int k = 0; k < 4; ++k) {
    std::uint8_t* op = record + 21 * k;
    for (int n = 0; n < 4; ++n) {
      op[n] = static_cast<std::uint8_t>(90 + n + k);
      op[4 + n] = static_cast<std::uint8_t>(n + k);
    }
    op[10] = 33;
    op[13] = 3;
    op[14] = 2;
    op[16] = static_cast<std::uint8_t>(80 + k);
    op[18] = 17;
    op[19] = 5;
    op[20] = 7;
  }
  record[134] = 31;
  record[135] = 7;
  record[136] = 1;
  record[137] = 35;
  record[138] = 4;
  record[139] = 6;
  record[142] = 5;
  record[143] = 5;
  record[144] = 24;
  const char name[] = "BRASS   1 ";
  std::copy(name, name + 10, record + 145);
  ListSingleVoice(message);
}

// The same voice in either form lists the same four operators (OP 6 down to OP 3)
// and LFO line; the forms differ in their heading and line count.
struct ListingCase {
  const char* what;
  void (*list)();
  const char* heading;
  int line_breaks;
};

const ListingCase kListingCases[] = {
    {"bank voice from its packed bytes, name cut at its zero byte", ListMadeBankVoice,
     "\r\n\r\n>>>>>>>>>>>>>>>>>>>>>>>>>>>\r\n[07] Name E.PIANO\r\n", 26},
    {"single voice with its name twice", ListMadeSingleVoice,
     "Patch Name BRASS   1 \r\n\r\n\r\n>>>>>>>>>>>>>>>>>>>>>>>>>>>\r\nName BRASS   1 \r\n",
     27},
};

class VoiceListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(VoiceListing, ListsFourOperatorsAndEndsWithoutLineEnd) {
  testing::ScopedMemoryPane pane;
  GetParam().list();
  std::string expected = std::string(GetParam().heading) +
                         ">>>>>>>>>>>>>>>>>>>>>>>>>>>\r\nAlgo:31 , Trans:24 KeySync:1 FB:7\r\n";
  for (int k = 0; k < 4; ++k) expected += OperatorLines(6 - k, k);
  expected += "LFO Delay:04 Speed:35 PMD:06 AMD:00 PMS:5 Wave:5";
  EXPECT_EQ(pane->Text(), expected);
  EXPECT_EQ(CountPaneLines(pane->Text()) - 1, GetParam().line_breaks);
}

INSTANTIATE_TEST_SUITE_P(BothForms, VoiceListing, ::testing::ValuesIn(kListingCases),
                         testing::NameFromWhat());

}  // namespace
}  // namespace opalwing
