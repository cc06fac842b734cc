// The 32 six-operator and the 8 four-operator algorithms against their diagrams, by
// listening: an operator alone is heard only if it is a carrier, and an operator
// sounded beside a chain down to a carrier plays anything but the sum of the two
// alone only if the diagram links it to a member of the chain.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>

#include "tests/synthesis/signal_measures.h"

namespace opalwing::synthesis {
namespace {

// The diagrams as modulation edges "a>b" (a modulates b); feedback left out.
// An operator that modulates nothing is a carrier.
constexpr std::array<const char*, 32> kDiagrams{
    "2>1 4>3 5>4 6>5",          // 1
    "2>1 4>3 5>4 6>5",          // 2
    "2>1 3>2 5>4 6>5",          // 3
    "2>1 3>2 5>4 6>5",          // 4
    "2>1 4>3 6>5",              // 5
    "2>1 4>3 6>5",              // 6
    "2>1 4>3 5>3 6>5",          // 7
    "2>1 4>3 5>3 6>5",          // 8
    "2>1 4>3 5>3 6>5",          // 9
    "2>1 3>2 5>4 6>4",          // 10
    "2>1 3>2 5>4 6>4",          // 11
    "2>1 4>3 5>3 6>3",          // 12
    "2>1 4>3 5>3 6>3",          // 13
    "2>1 4>3 5>4 6>4",          // 14
    "2>1 4>3 5>4 6>4",          // 15
    "2>1 3>1 5>1 4>3 6>5",      // 16
    "2>1 3>1 5>1 4>3 6>5",      // 17
    "2>1 3>1 4>1 5>4 6>5",      // 18
    "2>1 3>2 6>4 6>5",          // 19
    "3>1 3>2 5>4 6>4",          // 20
    "3>1 3>2 6>4 6>5",          // 21
    "2>1 6>3 6>4 6>5",          // 22
    "3>2 6>4 6>5",              // 23
    "6>3 6>4 6>5",              // 24
    "6>4 6>5",                  // 25
    "3>2 5>4 6>4",              // 26
    "3>2 5>4 6>4",              // 27
    "2>1 4>3 5>4",              // 28
    "4>3 6>5",                  // 29
    "4>3 5>4",                  // 30
    "6>5",                      // 31
    "",                         // 32
};

// The 4-operator instruments' diagrams; OP4 feeds back in every one.
constexpr std::array<const char*, 8> kFourOperatorDiagrams{
    "4>3 3>2 2>1",              // 1
    "4>2 3>2 2>1",              // 2
    "4>1 3>2 2>1",              // 3
    "4>3 3>1 2>1",              // 4
    "4>3 2>1",                  // 5
    "4>1 4>2 4>3",              // 6
    "4>3",                      // 7
    "",                         // 8
};

// A family of algorithms: its diagrams, how many operators, and a silent patch of it.
struct Family {
  const char* name;
  std::span<const char* const> diagrams;
  int operators;
  std::span<const Algorithm> table;
};

const Family kFamilies[] = {
    {"six-operator", kDiagrams, 6, kDx7AlgorithmTable},
    {"four-operator", kFourOperatorDiagrams, 4, kFourOperatorAlgorithmTable},
};

// Every operator silent; ratio operator k + 1 at (k + 2) times the note.
Patch SilentPatchOf(const Family& family, int algorithm) {
  Patch patch = family.operators == 6 ? testing::SilentPatch() : testing::SilentFourOperatorPatch();
  patch.algorithm = family.table[algorithm - 1];
  patch.feedback = 0;
  return patch;
}

void SetLevel(Patch& patch, int op, int level) {
  if (patch.family == PatchFamily::kFourOperator) {
    patch.four_operator.operators[op - 1].output_level = level;
    patch.four_operator.operators[op - 1].frequency = 4 * (op + 1);   // ratio op + 1
  } else {
    patch.operators[op - 1].output_level = level;
    patch.operators[op - 1].coarse = op + 1;
  }
}

using Edges = std::set<std::pair<int, int>>;

Edges ParseDiagram(const std::string& diagram) {
  Edges edges;
  std::istringstream words(diagram);
  for (std::string edge; words >> edge;) edges.insert({edge[0] - '0', edge[2] - '0'});
  return edges;
}

bool IsCarrier(const Edges& edges, int op) {
  for (const auto& [from, to] : edges) {
    if (from == op) return false;
  }
  return true;
}

// From op down to a carrier, following its first destination.
std::set<int> ChainToCarrier(const Edges& edges, int op) {
  std::set<int> chain{op};
  while (!IsCarrier(edges, op)) {
    for (const auto& [from, to] : edges) {
      if (from == op) {
        op = to;
        break;
      }
    }
    chain.insert(op);
  }
  return chain;
}

// Each operator at its own frequency, a modulation index near 1, no feedback; only the
// operators in on sound.
std::vector<float> RenderWith(const Family& family, int algorithm, const std::set<int>& on) {
  Patch patch = SilentPatchOf(family, algorithm);
  for (int op = 1; op <= family.operators; ++op) SetLevel(patch, op, on.contains(op) ? 80 : 0);
  return testing::RenderNote(patch, 57, 127, 0.05);
}

double Difference(const std::vector<float>& a, const std::vector<float>& b) {
  double most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::fabs(double{a[i]} - b[i]));
  return most;
}

std::vector<float> Sum(const std::vector<float>& a, const std::vector<float>& b) {
  std::vector<float> sum(a);
  for (std::size_t i = 0; i < a.size(); ++i) sum[i] += b[i];
  return sum;
}

TEST(Algorithms, EachOperatorAloneIsHeardExactlyWhenItIsACarrier) {
  for (const Family& family : kFamilies) {
    for (int algorithm = 1; algorithm <= static_cast<int>(family.diagrams.size()); ++algorithm) {
      const Edges edges = ParseDiagram(family.diagrams[algorithm - 1]);
      for (int op = 1; op <= family.operators; ++op) {
        const double peak = testing::PeakAmplitude(RenderWith(family, algorithm, {op}), 0, 2400);
        EXPECT_EQ(peak > 0.001, IsCarrier(edges, op))
            << family.name << " algorithm " << algorithm << ", operator " << op;
      }
    }
  }
}

TEST(Algorithms, AnOperatorAndAChainInteractExactlyWhereTheDiagramLinksThem) {
  constexpr double kSilentBelow = 1e-6;   // the float rounding of a sum
  for (const Family& family : kFamilies) {
  for (int algorithm = 1; algorithm <= static_cast<int>(family.diagrams.size()); ++algorithm) {
    const Edges edges = ParseDiagram(family.diagrams[algorithm - 1]);
    for (int target = 1; target <= family.operators; ++target) {
      const std::set<int> chain = ChainToCarrier(edges, target);
      const std::vector<float> chain_alone = RenderWith(family, algorithm, chain);
      for (int op = 1; op <= family.operators; ++op) {
        if (chain.contains(op)) continue;
        // It changes the chain's sound when it modulates a member, and its own sound
        // when a member modulates it.
        bool modulates = false;
        for (int member : chain) {
          modulates = modulates || edges.contains({op, member}) || edges.contains({member, op});
        }
        std::set<int> with = chain;
        with.insert(op);
        const double change =
            Difference(RenderWith(family, algorithm, with), Sum(chain_alone, RenderWith(family, algorithm, {op})));
        EXPECT_EQ(change > kSilentBelow, modulates)
            << family.name << " algorithm " << algorithm << ": operator " << op << " on the chain from " << target
            << " (change " << change << ")";
      }
    }
  }
  }
}

TEST(Algorithms, FeedbackActsOnTheLoopTheDiagramShows) {
  // The operator each diagram shows with its feedback loop; in algorithms 4 and 6 the
  // loop runs from operator 4 (or 5) back into operator 6.
  constexpr std::array<int, 32> kLoopOperator{6, 2, 6, 4, 6, 5, 6, 4, 2, 3, 6, 2, 6, 6, 2, 6,
                                              2, 3, 6, 3, 3, 6, 6, 6, 6, 6, 3, 5, 6, 5, 6, 6};
  for (int algorithm = 1; algorithm <= 32; ++algorithm) {
    const Edges edges = ParseDiagram(kDiagrams[algorithm - 1]);
    const int from = kLoopOperator[algorithm - 1];
    const int into = algorithm == 4 || algorithm == 6 ? 6 : from;
    for (int target = 1; target <= 6; ++target) {
      const std::set<int> chain = ChainToCarrier(edges, target);
      Patch patch = testing::SilentPatch();
      patch.algorithm = kDx7AlgorithmTable[algorithm - 1];
      for (int op : chain) patch.operators[op - 1].output_level = 80;
      patch.feedback = 0;
      const std::vector<float> plain = testing::RenderNote(patch, 57, 127, 0.05);
      patch.feedback = 7;
      const std::vector<float> fed = testing::RenderNote(patch, 57, 127, 0.05);
      const bool loop_sounds = chain.contains(from) && chain.contains(into);
      EXPECT_EQ(Difference(plain, fed) > 1e-6, loop_sounds)
          << "algorithm " << algorithm << ", chain from operator " << target;
    }
  }
}

TEST(Algorithms, FourOperatorFeedbackActsOnOperatorFourAlone) {
  const Family& family = kFamilies[1];
  for (int algorithm = 1; algorithm <= 8; ++algorithm) {
    const Edges edges = ParseDiagram(family.diagrams[algorithm - 1]);
    for (int target = 1; target <= 4; ++target) {
      const std::set<int> chain = ChainToCarrier(edges, target);
      Patch patch = SilentPatchOf(family, algorithm);
      for (int op : chain) SetLevel(patch, op, 80);
      const std::vector<float> plain = testing::RenderNote(patch, 57, 127, 0.05);
      patch.feedback = 7;
      const std::vector<float> fed = testing::RenderNote(patch, 57, 127, 0.05);
      EXPECT_EQ(Difference(plain, fed) > 1e-6, chain.contains(4))
          << "algorithm " << algorithm << ", chain from operator " << target;
    }
  }
}

}  // namespace
}  // namespace opalwing::synthesis
