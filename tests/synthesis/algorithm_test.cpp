// The 32 algorithms against their diagrams, by listening: an operator alone is heard
// only if it is a carrier, and an operator sounded beside a chain down to a carrier
// plays anything but the sum of the two alone only if the diagram links it to a
// member of the chain.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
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
std::vector<float> RenderWith(int algorithm, const std::set<int>& on) {
  Patch patch = testing::SilentPatch();
  patch.algorithm = kDx7AlgorithmTable[algorithm - 1];
  patch.feedback = 0;
  for (int op = 1; op <= 6; ++op) {
    patch.operators[op - 1].coarse = op + 1;
    patch.operators[op - 1].output_level = on.contains(op) ? 80 : 0;
  }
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
  for (int algorithm = 1; algorithm <= 32; ++algorithm) {
    const Edges edges = ParseDiagram(kDiagrams[algorithm - 1]);
    for (int op = 1; op <= 6; ++op) {
      const double peak = testing::PeakAmplitude(RenderWith(algorithm, {op}), 0, 2400);
      EXPECT_EQ(peak > 0.001, IsCarrier(edges, op)) << "algorithm " << algorithm << ", operator " << op;
    }
  }
}

TEST(Algorithms, AnOperatorAndAChainInteractExactlyWhereTheDiagramLinksThem) {
  constexpr double kSilentBelow = 1e-6;   // the float rounding of a sum
  for (int algorithm = 1; algorithm <= 32; ++algorithm) {
    const Edges edges = ParseDiagram(kDiagrams[algorithm - 1]);
    for (int target = 1; target <= 6; ++target) {
      const std::set<int> chain = ChainToCarrier(edges, target);
      const std::vector<float> chain_alone = RenderWith(algorithm, chain);
      for (int op = 1; op <= 6; ++op) {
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
            Difference(RenderWith(algorithm, with), Sum(chain_alone, RenderWith(algorithm, {op})));
        EXPECT_EQ(change > kSilentBelow, modulates)
            << "algorithm " << algorithm << ": operator " << op << " on the chain from " << target
            << " (change " << change << ")";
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

}  // namespace
}  // namespace opalwing::synthesis
