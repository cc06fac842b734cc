#include "synthesis/controllers.h"

#include <algorithm>

#include "synthesis/modulation_sensitivity.h"

namespace opalwing::synthesis {
namespace {

constexpr double kMidiTop = 127.0;
constexpr int kBendTop = 16383;
constexpr double kPitchBiasOctaves = 1.0;   // at bias 0 or 99, breath at full
constexpr int kTopEgBiasSensitivity = 7;

double ShareOf(int value) { return std::clamp(value, 0, 127) / kMidiTop; }

}  // namespace

bool ControllerState::TakeControl(int controller, int value) {
  switch (controller) {
    case kModulationWheelController:
      wheel = ShareOf(value);
      return true;
    case kBreathController:
      breath = ShareOf(value);
      breath_heard = true;
      return true;
    case kSustainController:
      sustain = value >= kSustainDownValue;
      return true;
    default:
      return false;
  }
}

void ControllerState::TakeBend(int value) {
  const int from_centre = std::clamp(value, 0, kBendTop) - kBendCentre;
  // Either way to the full range: 8192 steps down, 8191 up.
  bend = from_centre < 0 ? from_centre / static_cast<double>(kBendCentre)
                         : from_centre / static_cast<double>(kBendTop - kBendCentre);
}

void ControllerState::TakePressure(int value) { aftertouch = ShareOf(value); }

ControllerDepths ControllerLfoDepths(const ControllerPatch& patch, const ControllerState& state) {
  const double breath = state.breath_heard ? state.breath : 0.0;
  return ControllerDepths{
      .pitch = std::max(state.wheel * patch.wheel_pitch, breath * patch.breath_pitch) / 99.0,
      .amp = std::max(state.wheel * patch.wheel_amp, breath * patch.breath_amp) / 99.0,
  };
}

double ControllerPitchOctaves(const ControllerPatch& patch, const ControllerState& state) {
  double octaves = state.bend * patch.bend_semitones / 12.0;
  if (state.breath_heard && patch.breath_pitch_bias != kNoPitchBias) {
    const double bias = patch.breath_pitch_bias < kNoPitchBias
                            ? (patch.breath_pitch_bias - kNoPitchBias) / static_cast<double>(kNoPitchBias)
                            : (patch.breath_pitch_bias - kNoPitchBias) / static_cast<double>(99 - kNoPitchBias);
    octaves += bias * state.breath * kPitchBiasOctaves;
  }
  return octaves;
}

std::int32_t BreathBiasUnits(const ControllerPatch& patch, const ControllerState& state, int eg_bias_sensitivity) {
  if (!state.breath_heard || eg_bias_sensitivity <= 0) return 0;
  const double reach = patch.breath_eg_bias / 99.0 * std::min(eg_bias_sensitivity, kTopEgBiasSensitivity) /
                       kTopEgBiasSensitivity;
  return static_cast<std::int32_t>(reach * (1.0 - state.breath) * kFourOperatorAmpSensitivityUnits.back());
}

}  // namespace opalwing::synthesis
