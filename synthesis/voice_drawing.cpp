#include "synthesis/voice_drawing.h"

#include "synthesis/operator_plan.h"

#include <algorithm>

#include "synthesis/algorithm.h"
#include "synthesis/deterministic_math.h"
#include "synthesis/envelope.h"
#include "synthesis/frequency.h"
#include "synthesis/level_scale.h"
#include "synthesis/voice.h"

namespace opalwing::synthesis {
namespace {

// Samples a second the envelope is stepped at for a drawing: half a millisecond is
// finer than a drawing shows, and the envelope's timing does not depend on the rate.
constexpr double kDrawingRate = 2000;
constexpr int kHeldStage = 4;
constexpr int kReleaseStage = 3;

double DecibelsOf(std::int32_t units) {
  return std::clamp((units - kFullLoudness) / kUnitsPerDecibel, kLowestDrawnDecibels, 0.0);
}

struct Drawn {
  OperatorDrawing& drawing;
  Envelope envelope;
  long sample = 0;

  void Mark() {
    if (drawing.point_count == kMostBreakpoints) return;
    drawing.points[drawing.point_count++] = {static_cast<double>(sample) / kDrawingRate, DecibelsOf(envelope.LevelUnits())};
  }
  // Steps on until the stage changes or the stage has run for most_seconds; marks
  // where it stopped. True when the stage changed.
  bool RunStage(double most_seconds) {
    const int stage = envelope.StageNow();
    const auto most = static_cast<long>(most_seconds * kDrawingRate);
    for (long i = 0; i < most && envelope.StageNow() == stage; ++i, ++sample) envelope.Next();
    Mark();
    return envelope.StageNow() != stage;
  }
};

void DrawEnvelope(const EnvelopePlan& plan, OperatorDrawing& drawing) {
  Drawn drawn{.drawing = drawing, .envelope = {}};
  drawn.envelope.Start(plan, kDrawingRate);
  drawn.Mark();
  // Stages 0-2, each as long as it ends within the time drawn.
  while (drawn.envelope.StageNow() < kReleaseStage) {
    // A stage of rate 0 never moves: it is drawn held, as the note would be.
    const bool moves = plan.fall_decibels_per_second[static_cast<std::size_t>(drawn.envelope.StageNow())] > 0;
    if (!drawn.RunStage(moves ? kLongestDrawnStageSeconds : kHeldDrawnSeconds)) break;
  }
  // Held, the key comes off a while later; a stage that goes on is let go where the
  // drawing of it stopped.
  if (drawn.envelope.StageNow() == kHeldStage) {
    drawn.sample += static_cast<long>(kHeldDrawnSeconds * kDrawingRate);
    drawn.Mark();
  }
  drawing.key_off_point = drawing.point_count - 1;
  // A release from where it would go ends where it starts.
  if (drawn.envelope.LevelUnits() <= plan.levels[kReleaseStage]) {
    drawn.Mark();
    return;
  }
  drawn.envelope.Release();
  drawn.RunStage(kLongestDrawnStageSeconds);
}

bool SameWiring(const Algorithm& a, const Algorithm& b) {
  for (std::size_t k = 0; k < kMaxOperators; ++k) {
    if (a.modulators[k] != b.modulators[k]) return false;
  }
  return a.carriers == b.carriers && a.feedback_from == b.feedback_from && a.feedback_into == b.feedback_into;
}

// The patch keeps its algorithm's wiring, which is its family's table's row.
template <std::size_t kCount>
int NumberInTable(const Algorithm& algorithm, const std::array<Algorithm, kCount>& table) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (SameWiring(algorithm, table[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

VoiceDrawing DrawVoice(const Patch& patch, int asked_note, int asked_velocity) {
  // As a note on takes them: MIDI's ranges.
  const int note = std::clamp(asked_note, 0, 127);
  const int velocity = std::clamp(asked_velocity, 0, 127);
  const int algorithm_number = patch.family == PatchFamily::kFourOperator
                                   ? NumberInTable(patch.algorithm, kFourOperatorAlgorithmTable)
                                   : NumberInTable(patch.algorithm, kDx7AlgorithmTable);
  VoiceDrawing drawing;
  drawing.operator_count = static_cast<std::size_t>(static_cast<int>(patch.operator_count));
  drawing.algorithm = patch.algorithm;
  drawing.algorithm_number = algorithm_number;
  drawing.feedback = patch.feedback;
  const double note_log2_hz = NoteLog2Hz(note, patch.transpose);
  for (std::size_t k = 0; k < drawing.operator_count; ++k) {
    const OperatorNote planned = PlanOperatorNote(patch, k, note, velocity);
    OperatorDrawing& op = drawing.operators[k];
    DrawEnvelope(planned.envelope, op);
    op.fixed_frequency = !planned.follows_pitch;
    op.frequency = Exp2(planned.follows_pitch ? planned.log2_hz - note_log2_hz : planned.log2_hz);
    op.output_level = patch.family == PatchFamily::kFourOperator
                          ? static_cast<int>(patch.four_operator.operators[k].output_level)
                          : static_cast<int>(patch.operators[k].output_level);
  }
  return drawing;
}

}  // namespace opalwing::synthesis
