#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace opalwing::testing {

// Names a parameterised case after its `what` field, so a failure says which case.
struct NameFromWhat {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& case_info) const {
    std::string name = case_info.param.what;
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
  }
};

}  // namespace opalwing::testing
