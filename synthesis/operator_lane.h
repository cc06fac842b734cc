// The operator core: one operator through a block, its wave at its phase plus what
// modulates it (and its own feedback), times its gains, its phase moving by an
// increment ramped across the block. Phase: 2^32 a cycle; outputs and gains Q24.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "synthesis/modulation_index.h"
#include "synthesis/patch.h"
#include "synthesis/sine_table.h"
#include "synthesis/waveform.h"

namespace opalwing::synthesis {

// Feedback adds the mean of the operator's last two outputs to its phase, shifted by
// feedback + shift (the family's feedback_shift): each step less halves it, and 0 is
// off. Averaging two samples keeps strong feedback from breaking into noise, as on the
// instrument.
inline std::uint32_t FeedbackPhase(std::int32_t a, std::int32_t b, int feedback, int shift) {
  if (feedback == 0) return 0;
  const std::int32_t mean = (a >> 1) + (b >> 1);
  return static_cast<std::uint32_t>(mean) << (feedback + shift);
}

// One operator's way through a block: where its phase stands and moves, what
// modulates it (the sum of its modulators' outputs, or none), its gains, its outputs.
struct OperatorLane {
  std::uint32_t phase = 0;
  std::uint32_t increment = 0;
  std::int32_t change = 0;            // of the increment across the block
  std::int64_t ramp = 0;              // change times the samples so far (see LaneSample)
  const std::uint32_t* modulation = nullptr;
  const std::int32_t* gains = nullptr;
  std::int32_t* out = nullptr;
};

// Renders lane through samples (at most a block): modulated where lane.modulation is
// set; fed back into itself at feedback 1-7 (0: not) from history, its last two
// outputs, which it keeps up to date; modulation and feedback as far as family's index
// says.
void RenderLane(OperatorLane& lane, Waveform wave, int feedback, std::int32_t (&history)[2], std::size_t samples,
                PatchFamily family);

// An operator on a sine fed back into itself (feedback 1-7) and one or two others on
// sines that neither wait for it nor feed it, side by side: each sample of the first
// waits for its last, and the others fill that wait. The others go in the order given,
// so one may modulate a later one.
void RenderFedBackBeside(OperatorLane& fed, std::span<OperatorLane> others, int feedback, std::int32_t (&history)[2],
                         std::size_t samples, PatchFamily family);

}  // namespace opalwing::synthesis
