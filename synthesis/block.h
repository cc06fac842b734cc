// The engine renders in blocks: the pitch envelope and the LFO's pitch are worked out at
// each block's ends and ramped in a straight line between them, the LFO's amplitude at
// each quarter of it.
#pragma once

#include <cstddef>

namespace opalwing::synthesis {

inline constexpr std::size_t kBlockSamples = 64;

// The LFO's amplitude modulation is worked out at each quarter of a block and ramped
// between: a fast, deep tremolo bends so much within a block that one straight line
// across it leaves tones at the block rate some 67 dB under the note; a quarter's
// line, a sixteenth of the bend, holds them more than 80 dB under it.
inline constexpr std::size_t kAmplitudeSteps = 4;
inline constexpr std::size_t kAmplitudeStepSamples = kBlockSamples / kAmplitudeSteps;

}  // namespace opalwing::synthesis
