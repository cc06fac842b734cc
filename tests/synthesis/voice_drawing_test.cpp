// A voice's drawing by the engine's laws: each operator's envelope breakpoints in time
// and level, against hand calculations from the instruments' tables (written beside
// each), its frequency and level, and the algorithm's number.
#include <gtest/gtest.h>

#include <string>

#include "synthesis/voice_drawing.h"
#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

constexpr int kMiddleC = 60;

struct Expected {
  double seconds;
  double decibels;
};

void ExpectPoints(const OperatorDrawing& drawn, std::initializer_list<Expected> expected, std::size_t key_off,
                  const char* what) {
  std::string shown;
  for (std::size_t j = 0; j < drawn.point_count; ++j) {
    shown += " (" + std::to_string(drawn.points[j].seconds) + ", " + std::to_string(drawn.points[j].decibels) + ")";
  }
  ASSERT_EQ(drawn.point_count, expected.size()) << what << ":" << shown;
  std::size_t i = 0;
  for (const Expected& e : expected) {
    EXPECT_NEAR(drawn.points[i].seconds, e.seconds, 0.002 + e.seconds * 0.005) << what << ", point " << i;
    EXPECT_NEAR(drawn.points[i].decibels, e.decibels, 0.15) << what << ", point " << i;
    ++i;
  }
  EXPECT_EQ(drawn.key_off_point, key_off) << what;
}

TEST(VoiceDrawing, AFourOperatorEnvelopeBreaksWhereTheChipsRatesSay) {
  Patch patch = testing::SilentFourOperatorPatch();
  patch.algorithm = kFourOperatorAlgorithmTable[4];
  voices::FourOperatorOperator& op = patch.four_operator.operators[0];
  op.output_level = 90;
  op.attack_rate = 31;
  op.decay1_rate = 20;
  op.decay1_level = 12;
  op.decay2_rate = 10;
  op.release_rate = 7;
  op.frequency = 8;   // ratio 2.00
  patch.four_operator.operators[1].decay2_rate = 0;
  const VoiceDrawing drawing = DrawVoice(patch, kMiddleC, 100);
  EXPECT_EQ(drawing.operator_count, 4u);
  EXPECT_EQ(drawing.algorithm_number, 5);
  EXPECT_EQ(drawing.operators[0].output_level, 90);
  EXPECT_FALSE(drawing.operators[0].fixed_frequency);
  EXPECT_NEAR(drawing.operators[0].frequency, 2.0, 1e-9);
  // Middle C is the chip's key code 15 (the note less 13, four codes an octave), and
  // rate scaling 0 adds 15 >> 3 = 1 chip rate. Attack 31: 63, past 62, at full at key
  // on. Decay 1 rate 20: chip rate 41, 96 dB in 110.2097 s times 5/4 times 2^9:
  // 557.48 dB/s, so the 9 dB of decay 1 level 12 take 16.14 ms. Decay 2 rate 10: chip
  // rate 21, 17.421 dB/s: the 86.57 dB left to silence (4064 units, 42.52 a dB: 95.58 dB
  // below full) take 4.969 s. Held there 0.5 s; a release from silence ends where it
  // starts.
  ExpectPoints(drawing.operators[0], {{0, 0}, {0.01614, -9}, {4.9853, -95.58}, {5.4853, -95.58}, {5.4853, -95.58}},
               3, "OP1");
  // OP2: decay 1 level 15 is full, and decay 2 rate 0 never moves: held, let go 0.5 s
  // later; release 15: chip rate 62 + 1, past 60: 0.87106 dB/s * 2^14, 95.58 dB in
  // 6.7 ms.
  ExpectPoints(drawing.operators[1], {{0, 0}, {0.5, 0}, {0.5067, -95.58}}, 1, "OP2");
}

TEST(VoiceDrawing, ADx7EnvelopeBreaksWhereItsRatesSay) {
  Patch patch = testing::LoneCarrier();
  patch.algorithm = kDx7AlgorithmTable[15];
  OperatorPatch& op = patch.operators[0];
  op.envelope = {{99, 30, 99, 40}, {99, 70, 70, 0}};
  op.fixed_frequency = true;
  op.coarse = 2;   // 100 Hz
  op.fine = 0;
  const VoiceDrawing drawing = DrawVoice(patch, kMiddleC, 100);
  EXPECT_EQ(drawing.operator_count, 6u);
  EXPECT_EQ(drawing.algorithm_number, 16);
  EXPECT_TRUE(drawing.operators[0].fixed_frequency);
  EXPECT_NEAR(drawing.operators[0].frequency, 100.0, 0.01);
  // Rate 99 rises at once from the 55.2 dB under full where an attack starts. Rate 30
  // is chip rate 30 * 41 / 64 = 19: 0.25 dB/s * 7/4 * 2^4 = 7 dB/s; level 99 to 70 is
  // 29 steps of 32 units (42.52 a dB), 21.82 dB: 3.118 s. Rate 99 to the same level
  // ends at once; held 0.5 s; rate 40 (chip rate 25, 0.25 * 5/4 * 2^6 = 20 dB/s) takes
  // the 73.76 dB left to silence in 3.688 s.
  ExpectPoints(drawing.operators[0], {{0, -55.2}, {0, 0}, {3.118, -21.82}, {3.618, -21.82}, {7.306, -95.58}}, 3,
               "OP1");
}

}  // namespace
}  // namespace opalwing::synthesis
