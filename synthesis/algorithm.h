// Which operator modulates which, and which are heard. Operators are numbered 1-6 as
// on the instrument; bit k of a mask stands for operator k + 1. The instrument's
// algorithms only ever let a higher-numbered operator modulate a lower-numbered one
// (feedback aside), so the operators are computed from the highest number down.
// A 4-operator patch will bring a table of its own rows of this same shape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace opalwing::synthesis {

inline constexpr std::size_t kMaxOperators = 6;

struct Algorithm {
  // modulators[k]: the operators whose output is added to operator k + 1's phase.
  std::array<std::uint8_t, kMaxOperators> modulators{};
  std::uint8_t carriers = 0;         // the operators that are heard
  std::uint8_t feedback_from = 0;    // operator number whose output is fed back
  std::uint8_t feedback_into = 0;    // operator number whose phase takes it
};

inline constexpr std::size_t kDx7Algorithms = 32;

// The 32 algorithms of six-operator voices, index 0 = algorithm 1.
extern const std::array<Algorithm, kDx7Algorithms> kDx7AlgorithmTable;

}  // namespace opalwing::synthesis
