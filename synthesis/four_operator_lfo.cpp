/*
 * Turns 0-99 voice settings into LFO rate, fade-in time and tremolo share with stateless functions
 * that clamp out-of-range input; the rate goes through the rounded register, so it moves in the
 * chip's steps.
 */
#include "synthesis/four_operator_lfo.h"

#include <algorithm>

#include "synthesis/deterministic_math.h"
#include "synthesis/frequency.h"

namespace opalwing::synthesis {
namespace {

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kRegisterAtSpeedOffset = 41.4;
constexpr double kRegisterALogStep = 46.6;
constexpr double kSpeedOffset = 0.2;
constexpr int kTopRegister = 255;
constexpr double kChipSampleHz = 3579545.0 / 64;
constexpr double kLfoStepsACycle = 1073741824.0;   // 2^30

constexpr double kHalfDepthSecondsScale = 0.191;
constexpr double kDelayStepsADoubling = 15.5;
// Our LFO reaches half depth three quarters of the way to full depth.
constexpr double kFullDepthOverHalfDepth = 4.0 / 3.0;

constexpr double kTremoloPower = 1.92;
constexpr double kFullReachDecibels = 95.6;   // sensitivity 3
constexpr double kDecibelsADoubling = 6.0205999132796239;

}  // namespace

int FourOperatorLfoRegister(int speed) {
  speed = std::clamp(speed, 0, 99);
  // Speed 0 must leave here: Log2 of -0.2 would never finish its doubling loop.
  if (speed == 0) return 0;
  const double value = kRegisterAtSpeedOffset + kRegisterALogStep * Log2(speed - kSpeedOffset) * kLn2;
  return std::min(kTopRegister, static_cast<int>(RoundToInteger(value)));
}

double FourOperatorLfoHz(int speed) {
  const int reg = FourOperatorLfoRegister(speed);
  // Speed 10 gives register 148, so (16 + 4) * 2^9 = 10240 steps a sample, about 0.53 Hz.
  return (16 + (reg & 15)) * Exp2(reg >> 4) / kLfoStepsACycle * kChipSampleHz;
}

double FourOperatorLfoFullDepthSeconds(int delay) {
  delay = std::clamp(delay, 0, 99);
  if (delay == 0) return 0;
  return kFullDepthOverHalfDepth * kHalfDepthSecondsScale * (Exp2(delay / kDelayStepsADoubling) - 1.0);
}

double FourOperatorAmpDepthShare(int depth) {
  depth = std::clamp(depth, 0, 99);
  if (depth == 0) return 0;
  // Log2(0) would loop forever, so full depth is answered directly; depth 98 reaches only about
  // 0.80.
  if (depth == 99) return 1;
  const double trough_decibels = -kTremoloPower * kDecibelsADoubling * Log2(1.0 - depth / 99.0);
  // Depth 50: 11.7 dB / 95.6 dB is about 0.12.
  return std::min(1.0, trough_decibels / kFullReachDecibels);
}

}  // namespace opalwing::synthesis
