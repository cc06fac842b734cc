// Which operator modulates which, and which are heard. Operators are numbered 1-6 as
// on the instrument; bit k of a mask stands for operator k + 1. The instrument's
// algorithms only ever let a higher-numbered operator modulate a lower-numbered one
// (feedback aside), so the operators are computed from the highest number down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "synthesis/bounded.h"

namespace opalwing::synthesis {

inline constexpr std::size_t kMaxOperators = 6;

// A set of operators as a mask; bits above operator 6 cannot be stored.
using OperatorMask = Bounded<0, (1 << kMaxOperators) - 1>;
using OperatorNumber = Bounded<1, static_cast<int>(kMaxOperators)>;

struct Algorithm {
  // modulators[k]: the operators whose output is added to operator k + 1's phase.
  std::array<OperatorMask, kMaxOperators> modulators{};
  OperatorMask carriers = 1;            // the operators that are heard
  OperatorNumber feedback_from = 1;     // operator number whose output is fed back
  OperatorNumber feedback_into = 1;     // operator number whose phase takes it
};

inline constexpr std::size_t kDx7Algorithms = 32;

// The 32 algorithms of six-operator voices, index 0 = algorithm 1.
extern const std::array<Algorithm, kDx7Algorithms> kDx7AlgorithmTable;

inline constexpr std::size_t kFourOperatorAlgorithms = 8;

// The 8 algorithms of 4-operator voices, index 0 = algorithm 1, in the same shape
// (operators 5 and 6 unused).
extern const std::array<Algorithm, kFourOperatorAlgorithms> kFourOperatorAlgorithmTable;

}  // namespace opalwing::synthesis
