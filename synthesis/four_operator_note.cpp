#include "synthesis/four_operator_note.h"

#include <algorithm>
#include <array>
#include <bit>

#include "synthesis/deterministic_math.h"
#include "synthesis/frequency.h"
#include "synthesis/level_scale.h"
#include "synthesis/modulation_sensitivity.h"

namespace opalwing::synthesis {
namespace {

constexpr double kRate4FallDecibelsPerSecond = 96.0 / 110.20971;
constexpr int kFastestChipRate = 60;
constexpr int kTopChipRate = 63;
constexpr double kDecibelsADecayStep = 3.0;    // decay 1 level
constexpr int kSilentDecayLevel = 0;            // decay 1 level 0: all the way down
constexpr int kFullDecayLevel = 15;             // decay 1 level 15: where the attack ends
// The attack's 1/16 of what is left, against a decay's one 0.09375 dB step: 1.5 dB.
constexpr std::int32_t kAttackUnitsAStep = 64;
// The attack ends a chip step (0.09375 dB, 4 units) short of where it aims.
constexpr std::int32_t kAttackOvershootUnits = 4;

// The chip counts its notes from C# (note 13), three notes a key code.
constexpr int kKeyCodeFirstNote = 13;
constexpr int kNotesAKeyCode = 3;
constexpr int kTopKeyCode = 31;

// The chips' sample rate (3.579545 MHz / 64) over their phase's 2^20 steps a cycle:
// the Hz of one step of the phase increment, which detune adds.
constexpr double kPhaseStepHz = 3579545.0 / 64 / 1048576;

// The chips' published detune table: phase-increment steps that detune 1, 2 and 3
// add (and -1, -2, -3 take away) at each key code 0-31.
constexpr std::array<std::array<std::uint8_t, 3>, 32> kDetuneSteps{{
    {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2},        //  0-3
    {1, 2, 2}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3},        //  4-7
    {1, 2, 4}, {1, 3, 4}, {1, 3, 4}, {1, 3, 5},        //  8-11
    {2, 4, 5}, {2, 4, 6}, {2, 4, 6}, {2, 5, 7},        // 12-15
    {2, 5, 8}, {3, 6, 8}, {3, 6, 9}, {3, 7, 10},       // 16-19
    {4, 8, 11}, {4, 8, 12}, {4, 9, 13}, {5, 10, 14},   // 20-23
    {5, 11, 16}, {6, 12, 17}, {6, 13, 19}, {7, 14, 20}, // 24-27
    {8, 16, 22}, {8, 16, 22}, {8, 16, 22}, {8, 16, 22}, // 28-31
}};
constexpr int kNoDetune = 3;

// The detune-2 steps: the manual's 600, 781 and 950 cents, in the 64ths of a semitone
// the chip counts (384, 500 and 608 of 768 an octave).
constexpr std::array<double, 4> kDetune2Factors{1.0, Exp2(384.0 / 768), Exp2(500.0 / 768), Exp2(608.0 / 768)};

// A coarse frequency as the chip makes it: a multiple in sixteenths (8 = 0.5) and a
// detune-2 step.
struct ChipRatio {
  int multiple_sixteenths = 16;
  int detune2 = 0;
  constexpr double Value() const { return multiple_sixteenths / 16.0 * kDetune2Factors[detune2]; }
};
constexpr int kHalfMultiple = 8;
// Fine adds to the multiple's four fraction bits; the half multiple has three of them.
constexpr int kTopFineOfHalfMultiple = 7;

constexpr std::array<ChipRatio, 64> MakeCoarseRatios() {
  std::array<ChipRatio, 64> ratios{};
  for (int multiple = 0; multiple < 16; ++multiple) {
    for (int detune2 = 0; detune2 < 4; ++detune2) {
      ratios[static_cast<std::size_t>(multiple * 4 + detune2)] =
          ChipRatio{multiple == 0 ? kHalfMultiple : 16 * multiple, detune2};
    }
  }
  std::sort(ratios.begin(), ratios.end(), [](const ChipRatio& a, const ChipRatio& b) { return a.Value() < b.Value(); });
  return ratios;
}
// The TX81Z's 64 coarse frequencies: every multiple with every detune-2 step, in rising
// order (the front panel shows them rounded: 0.50, 0.71, 0.78, 0.87, 1.00 ... 25.95).
constexpr std::array<ChipRatio, 64> kCoarseRatios = MakeCoarseRatios();

// The firmware writes whole total-level steps (0.75 dB each) and lowers each carrier
// of an algorithm with n of them by 20 log10(n) dB, so that n carriers at full reach
// one carrier's peak: 8, 13 and 16 steps for 2, 3 and 4 carriers.
constexpr std::array<std::int32_t, 5> kCarrierShareSteps{0, 0, 8, 13, 16};

// Velocity at sensitivity 7: the amplitude falls as (velocity / 127)^2.52 (velocity 127
// is the nominal level), down to at most 85 total-level steps (63.75 dB) at velocity 1;
// lower sensitivities take their share of it. Fitted to the instrument's 5.3, 15.8 and
// 29.4 dB under velocity 127 at velocities 100, 64 and 32 (within 0.8 dB).
constexpr double kVelocityPower = 2.52;
constexpr double kDeepestVelocityDecibels = 63.75;

// Level scaling: from C1 (note 36) up, a curve whose slope doubles every octave,
// 2^(octaves above C1) - 1 times this at depth 99 (49.9 dB five octaves up, at C6),
// in proportion to depth.
constexpr int kLevelScalingFromNote = 36;
constexpr double kLevelScalingDecibelsAtDepth99 = 49.9 / 31;

int ChipRate(int rate, int times, int plus, int key_scaling) {
  if (rate == 0) return 0;
  return std::min(kTopChipRate, rate * times + plus + key_scaling);
}

std::int32_t UnitsBelowFull(double decibels) {
  return static_cast<std::int32_t>(RoundToInteger(decibels * kUnitsPerDecibel));
}

std::int32_t WholeStepsBelowFull(double decibels) {
  return static_cast<std::int32_t>(RoundToInteger(decibels / 0.75)) * kUnitsPerStep;
}

EnvelopePlan PlanEnvelope(const voices::FourOperatorOperator& op, int key_code) {
  const int key_scaling = key_code >> (3 - op.rate_scaling);
  const int attack = ChipRate(op.attack_rate, 2, 0, key_scaling);
  EnvelopePlan plan;
  plan.levels[0] = kFullLoudness;
  plan.levels[1] = op.decay1_level == kSilentDecayLevel
                       ? 0
                       : std::max(0, kFullLoudness - UnitsBelowFull(kDecibelsADecayStep * (15 - op.decay1_level)));
  plan.levels[2] = 0;
  plan.levels[3] = 0;
  plan.fall_decibels_per_second = {
      ChipFallDecibelsPerSecond(attack),
      ChipFallDecibelsPerSecond(ChipRate(op.decay1_rate, 2, 0, key_scaling)),
      ChipFallDecibelsPerSecond(ChipRate(op.decay2_rate, 2, 0, key_scaling)),
      ChipFallDecibelsPerSecond(std::min(kTopChipRate, op.release_rate * 4 + 2 + key_scaling)),
  };
  // At decay 1 level 15 the attack has already reached it: the chip goes straight on to
  // decay 2, whatever the decay 1 rate (even 0, which would otherwise hold).
  if (op.decay1_level == kFullDecayLevel) plan.fall_decibels_per_second[1] = ChipFallDecibelsPerSecond(kTopChipRate);
  plan.rise = RiseLaw{.start_units = attack >= kInstantAttackChipRate ? kFullLoudness : 0,
                      .ceiling_units = kFullLoudness + kAttackOvershootUnits,
                      .units_a_step = kAttackUnitsAStep};
  return plan;
}

std::int32_t FourOperatorVelocityUnits(int sensitivity, int velocity) {
  const double share = Log2(std::clamp(velocity, 1, 127) / 127.0) * 6.0205999132796239 * kVelocityPower;
  const double decibels = std::min(kDeepestVelocityDecibels, -share);
  return -WholeStepsBelowFull(decibels * sensitivity / 7.0);
}

std::int32_t FourOperatorLevelScalingUnits(int depth, int key) {
  if (key <= kLevelScalingFromNote || depth == 0) return 0;
  const double curve = Exp2((key - kLevelScalingFromNote) / 12.0) - 1.0;
  return -WholeStepsBelowFull(curve * kLevelScalingDecibelsAtDepth99 * depth / 99.0);
}

int CarrierCount(const Algorithm& algorithm) {
  return std::popcount(static_cast<unsigned>(static_cast<int>(algorithm.carriers)));
}

double RatioLog2Hz(const voices::FourOperatorOperator& op, int key_code, double note_log2_hz) {
  const ChipRatio coarse = kCoarseRatios[static_cast<std::size_t>(static_cast<int>(op.frequency))];
  const int fine = coarse.multiple_sixteenths == kHalfMultiple ? std::min<int>(op.fine, kTopFineOfHalfMultiple)
                                                               : static_cast<int>(op.fine);
  // Detune-2 moves the note before the phase increment is made, detune is added to
  // the increment, and the multiple multiplies the sum.
  const double hz = Exp2(note_log2_hz) * kDetune2Factors[static_cast<std::size_t>(coarse.detune2)] +
                    DetuneHz(op.detune, key_code);
  return Log2(hz * (coarse.multiple_sixteenths + fine) / 16.0);
}

}  // namespace

double ChipFallDecibelsPerSecond(int chip_rate) {
  if (chip_rate < 2) return 0;
  // The envelope counter's lowest octave: 2-3 step at half the speed of 4, 4-5 alike,
  // 6-7 at 6/4.
  if (chip_rate < 4) return kRate4FallDecibelsPerSecond / 2;
  if (chip_rate < 8) return kRate4FallDecibelsPerSecond * (chip_rate < 6 ? 1.0 : 1.5);
  const int rate = std::min(chip_rate, kFastestChipRate);
  const int octave = rate / 4;
  return kRate4FallDecibelsPerSecond * (4 + rate % 4) / 4.0 * Exp2(octave - 1);
}

int FourOperatorKeyCode(int note) {
  return std::clamp(note - kKeyCodeFirstNote, 0, kTopKeyCode * kNotesAKeyCode) / kNotesAKeyCode;
}

double FixedFrequencyHz(int frequency, int fine, int range) {
  const int upper = (std::clamp(frequency, 0, 63) >> 2);
  const int base = upper == 0 ? 8 : 16 * upper;
  const int top_fine = upper == 0 ? kTopFineOfHalfMultiple : 15;
  return (base + std::clamp(fine, 0, top_fine)) * Exp2(std::clamp(range, 0, 7));
}

double DetuneHz(int detune, int key_code) {
  const int offset = std::clamp(detune, 0, 6) - kNoDetune;
  if (offset == 0) return 0;
  const int steps = kDetuneSteps[static_cast<std::size_t>(std::clamp(key_code, 0, kTopKeyCode))]
                                [static_cast<std::size_t>((offset < 0 ? -offset : offset) - 1)];
  return (offset < 0 ? -steps : steps) * kPhaseStepHz;
}

OperatorNote PlanFourOperatorOperator(const Patch& patch, std::size_t k, int note, int velocity,
                                      double note_log2_hz) {
  const voices::FourOperatorOperator& op = patch.four_operator.operators.at(k);
  // The chip is given the transposed note, and the firmware scales by it too.
  const int key = note + patch.transpose - kTransposeCentre;
  const int key_code = FourOperatorKeyCode(key);
  OperatorNote plan;
  plan.envelope = PlanEnvelope(op, key_code);
  const bool carrier = (static_cast<int>(patch.algorithm.carriers) >> k) & 1;
  const std::int32_t share = carrier ? kCarrierShareSteps[static_cast<std::size_t>(CarrierCount(patch.algorithm))] : 0;
  plan.fixed_units = ScaleLevel(op.output_level) * kUnitsPerStep - kFullLoudness - share * kUnitsPerStep +
                     FourOperatorLevelScalingUnits(op.level_scaling, key) + FourOperatorVelocityUnits(op.velocity_sensitivity, velocity);
  if (op.output_level == 0) plan.fixed_units = -2 * kFullLoudness;
  if (op.fixed_frequency) {
    plan.log2_hz = Log2(FixedFrequencyHz(op.frequency, op.fine, op.fixed_range));
    plan.follows_pitch = false;
  } else {
    plan.log2_hz = RatioLog2Hz(op, key_code, note_log2_hz);
  }
  plan.am_reach = op.amp_mod_enable ? kFourOperatorAmpSensitivityUnits[patch.four_operator.amp_mod_sensitivity] : 0;
  plan.waveform = op.waveform;
  // The TX81Z keeps OP1's envelope whole whatever its EG shift says.
  plan.eg_shift = k == 0 ? 0 : static_cast<int>(op.eg_shift);
  return plan;
}

}  // namespace opalwing::synthesis
