// What a drawing of a voice shows, worked out by the engine's own laws for one note:
// each operator's envelope as breakpoints in time and level (key on, the end of each
// stage, key off and the end of the release), its frequency and output level, and the
// algorithm's wiring. The page draws these; it works nothing out again.
#pragma once

#include <array>
#include <cstddef>

#include "synthesis/algorithm.h"
#include "synthesis/patch.h"

namespace opalwing::synthesis {

// Key on, up to three stage ends, key off, the release's end; and where a stage never
// ends within the time drawn, where the drawing stops.
inline constexpr std::size_t kMostBreakpoints = 8;
// The note is let go once its envelope holds (or kLongestDrawnStageSeconds after a
// stage that does not end), kHeldDrawnSeconds later; a release is drawn at most
// kLongestDrawnStageSeconds.
inline constexpr double kHeldDrawnSeconds = 0.5;
inline constexpr double kLongestDrawnStageSeconds = 8.0;
// The lowest level drawn: the engine's range below full (95.6 dB).
inline constexpr double kLowestDrawnDecibels = -96.0;

struct Breakpoint {
  double seconds = 0;    // from key on
  double decibels = 0;   // the envelope's level, 0 = full
};

struct OperatorDrawing {
  std::array<Breakpoint, kMostBreakpoints> points{};
  std::size_t point_count = 0;
  std::size_t key_off_point = 0;   // which point is the key off
  bool fixed_frequency = false;
  double frequency = 1;            // the ratio to the note, or Hz when fixed
  int output_level = 0;            // 0-99
};

struct VoiceDrawing {
  std::size_t operator_count = 0;
  Algorithm algorithm{};
  int algorithm_number = 1;        // as the instrument numbers it (0: none of its family's)
  int feedback = 0;                // 0-7
  std::array<OperatorDrawing, kMaxOperators> operators{};
};

// The voice of patch as note would play at velocity (each taken into 0-127).
VoiceDrawing DrawVoice(const Patch& patch, int note, int velocity);

}  // namespace opalwing::synthesis
