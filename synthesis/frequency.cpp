#include "synthesis/frequency.h"

#include "synthesis/deterministic_math.h"

namespace opalwing::synthesis {
namespace {

constexpr double kLog2Of10 = 3.32192809488736234787;
constexpr double kLn2 = 0.69314718055994530942;
// The DX7's ratio-mode detune step, as measured on an instrument (the figures Dexed's
// authors took from their DX7): a share of the note's log2 frequency that falls by e
// every 1 / 0.396 octaves. 2.46 cents a step at C1, 0.97 at A4, 0.68 at C6.
constexpr double kDetuneShareOfLog2Hz = 0.0209 / 7;
constexpr double kDetuneFalloffPerOctave = 0.396;
// In fixed mode a step stays one cent.
constexpr double kFixedDetuneStepOctaves = 1.0 / 1200;

}  // namespace

double DetuneStepOctaves(double note_log2_hz) {
  return kDetuneShareOfLog2Hz * note_log2_hz * Exp2(-kDetuneFalloffPerOctave * note_log2_hz / kLn2);
}

double Log2(double x) {
  // x = m * 2^e with m in [1, 2); log2(m) from the series of atanh((m-1)/(m+1)).
  int exponent = 0;
  while (x >= 2.0) {
    x *= 0.5;
    ++exponent;
  }
  while (x < 1.0) {
    x *= 2.0;
    --exponent;
  }
  const double s = (x - 1.0) / (x + 1.0);
  double power = s;
  double sum = 0.0;
  for (int n = 1; n < 40; n += 2) {
    sum += power / n;
    power *= s * s;
  }
  return exponent + 2.0 * sum / kLn2;
}

double NoteLog2Hz(int note, int transpose) {
  return Log2(kA4Hz) + (note + transpose - kTransposeCentre - kA4Note) / 12.0;
}

double OperatorLog2Hz(const OperatorPatch& op, double note_log2_hz) {
  const int steps = op.detune - 7;
  if (op.fixed_frequency) {
    return (op.coarse % 4 + op.fine / 100.0) * kLog2Of10 + steps * kFixedDetuneStepOctaves;
  }
  const double coarse = op.coarse == 0 ? 0.5 : static_cast<double>(op.coarse);
  const double ratio_log2 = note_log2_hz + Log2(coarse * (1.0 + op.fine / 100.0));
  return steps == 0 ? ratio_log2 : ratio_log2 + steps * DetuneStepOctaves(note_log2_hz);
}

std::uint32_t PhaseIncrement(double log2_hz, double sample_rate) {
  // Above half the sample rate an operator folds back, as a digital oscillator does:
  // only the fraction of a cycle a sample counts.
  return PhaseIncrementOfHz(Exp2(log2_hz), sample_rate);
}

std::uint32_t PhaseIncrementOfHz(double hz, double sample_rate) {
  const double cycles_a_sample = hz / sample_rate;
  const double fraction = cycles_a_sample - static_cast<double>(static_cast<std::int64_t>(cycles_a_sample));
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(RoundToInteger(fraction * 4294967296.0)));
}

}  // namespace opalwing::synthesis
