// GoogleTest's view of SysexMessageProblem: a failure that says what is wrong.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "tests/support/sysex_builders.h"

namespace opalwing::testing {

inline ::testing::AssertionResult IsWellFormedSysex(std::span<const std::uint8_t> message) {
  const std::string problem = SysexMessageProblem(message);
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

}  // namespace opalwing::testing
