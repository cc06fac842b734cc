#include "synthesis/operator_plan.h"

#include "synthesis/four_operator_note.h"
#include "synthesis/frequency.h"

namespace opalwing::synthesis {

OperatorNote PlanOperatorNote(const Patch& patch, std::size_t k, int note, int velocity) {
  const double note_log2_hz = NoteLog2Hz(note, patch.transpose);
  if (patch.family == PatchFamily::kFourOperator) {
    return PlanFourOperatorOperator(patch, k, note, velocity, note_log2_hz);
  }
  // The six-operator instrument scales level and rates by the key after transpose.
  const int key = note + patch.transpose - kTransposeCentre;
  return PlanDx7Operator(patch.operators[k], key, velocity, note_log2_hz);
}

}  // namespace opalwing::synthesis
