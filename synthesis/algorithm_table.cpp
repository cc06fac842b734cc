// The 32 six-operator algorithms and the 8 four-operator ones, one row each, from the instruments' diagrams.
// Each row: what modulates operators 1 to 6, the carriers, and the feedback path.
// The note shows the diagram: "a>b" a modulates b, "(a)" a feeds back into itself.
#include "synthesis/algorithm.h"

namespace opalwing::synthesis {
namespace {

template <typename... Operators>
constexpr std::uint8_t Ops(Operators... numbers) {
  return static_cast<std::uint8_t>(((1u << (numbers - 1)) | ... | 0u));
}

constexpr Algorithm Row(std::array<OperatorMask, kMaxOperators> modulators, std::uint8_t carriers,
                        std::uint8_t feedback_from, std::uint8_t feedback_into) {
  return Algorithm{modulators, carriers, feedback_from, feedback_into};
}

}  // namespace

constexpr std::array<Algorithm, kDx7Algorithms> kDx7AlgorithmTable{{
    //   modulators of OP1 ........................................ OP6   carriers      fb
    Row({Ops(2), 0, Ops(4), Ops(5), Ops(6), 0}, Ops(1, 3), 6, 6),           //  1 (6)>5>4>3, 2>1
    Row({Ops(2), 0, Ops(4), Ops(5), Ops(6), 0}, Ops(1, 3), 2, 2),           //  2 6>5>4>3, (2)>1
    Row({Ops(2), Ops(3), 0, Ops(5), Ops(6), 0}, Ops(1, 4), 6, 6),           //  3 (6)>5>4, 3>2>1
    Row({Ops(2), Ops(3), 0, Ops(5), Ops(6), 0}, Ops(1, 4), 4, 6),           //  4 6>5>4 with 4 back into 6, 3>2>1
    Row({Ops(2), 0, Ops(4), 0, Ops(6), 0}, Ops(1, 3, 5), 6, 6),             //  5 (6)>5, 4>3, 2>1
    Row({Ops(2), 0, Ops(4), 0, Ops(6), 0}, Ops(1, 3, 5), 5, 6),             //  6 6>5 with 5 back into 6, 4>3, 2>1
    Row({Ops(2), 0, Ops(4, 5), 0, Ops(6), 0}, Ops(1, 3), 6, 6),             //  7 (6)>5>3, 4>3, 2>1
    Row({Ops(2), 0, Ops(4, 5), 0, Ops(6), 0}, Ops(1, 3), 4, 4),             //  8 6>5>3, (4)>3, 2>1
    Row({Ops(2), 0, Ops(4, 5), 0, Ops(6), 0}, Ops(1, 3), 2, 2),             //  9 6>5>3, 4>3, (2)>1
    Row({Ops(2), Ops(3), 0, Ops(5, 6), 0, 0}, Ops(1, 4), 3, 3),             // 10 (3)>2>1, 5>4, 6>4
    Row({Ops(2), Ops(3), 0, Ops(5, 6), 0, 0}, Ops(1, 4), 6, 6),             // 11 3>2>1, 5>4, (6)>4
    Row({Ops(2), 0, Ops(4, 5, 6), 0, 0, 0}, Ops(1, 3), 2, 2),               // 12 (2)>1, 4>3, 5>3, 6>3
    Row({Ops(2), 0, Ops(4, 5, 6), 0, 0, 0}, Ops(1, 3), 6, 6),               // 13 2>1, 4>3, 5>3, (6)>3
    Row({Ops(2), 0, Ops(4), Ops(5, 6), 0, 0}, Ops(1, 3), 6, 6),             // 14 2>1, (6)>4, 5>4, 4>3
    Row({Ops(2), 0, Ops(4), Ops(5, 6), 0, 0}, Ops(1, 3), 2, 2),             // 15 (2)>1, 6>4, 5>4, 4>3
    Row({Ops(2, 3, 5), 0, Ops(4), 0, Ops(6), 0}, Ops(1), 6, 6),             // 16 2>1, 4>3>1, (6)>5>1
    Row({Ops(2, 3, 5), 0, Ops(4), 0, Ops(6), 0}, Ops(1), 2, 2),             // 17 (2)>1, 4>3>1, 6>5>1
    Row({Ops(2, 3, 4), 0, 0, Ops(5), Ops(6), 0}, Ops(1), 3, 3),             // 18 2>1, (3)>1, 6>5>4>1
    Row({Ops(2), Ops(3), 0, Ops(6), Ops(6), 0}, Ops(1, 4, 5), 6, 6),        // 19 3>2>1, (6)>4, (6)>5
    Row({Ops(3), Ops(3), 0, Ops(5, 6), 0, 0}, Ops(1, 2, 4), 3, 3),          // 20 (3)>1, (3)>2, 5>4, 6>4
    Row({Ops(3), Ops(3), 0, Ops(6), Ops(6), 0}, Ops(1, 2, 4, 5), 3, 3),     // 21 (3)>1, (3)>2, 6>4, 6>5
    Row({Ops(2), 0, Ops(6), Ops(6), Ops(6), 0}, Ops(1, 3, 4, 5), 6, 6),     // 22 2>1, (6)>3, 6>4, 6>5
    Row({0, Ops(3), 0, Ops(6), Ops(6), 0}, Ops(1, 2, 4, 5), 6, 6),          // 23 1, 3>2, (6)>4, 6>5
    Row({0, 0, Ops(6), Ops(6), Ops(6), 0}, Ops(1, 2, 3, 4, 5), 6, 6),       // 24 1, 2, (6)>3, 6>4, 6>5
    Row({0, 0, 0, Ops(6), Ops(6), 0}, Ops(1, 2, 3, 4, 5), 6, 6),            // 25 1, 2, 3, (6)>4, 6>5
    Row({0, Ops(3), 0, Ops(5, 6), 0, 0}, Ops(1, 2, 4), 6, 6),               // 26 1, 3>2, 5>4, (6)>4
    Row({0, Ops(3), 0, Ops(5, 6), 0, 0}, Ops(1, 2, 4), 3, 3),               // 27 1, (3)>2, 5>4, 6>4
    Row({Ops(2), 0, Ops(4), Ops(5), 0, 0}, Ops(1, 3, 6), 5, 5),             // 28 2>1, (5)>4>3, 6
    Row({0, 0, Ops(4), 0, Ops(6), 0}, Ops(1, 2, 3, 5), 6, 6),               // 29 1, 2, 4>3, (6)>5
    Row({0, 0, Ops(4), Ops(5), 0, 0}, Ops(1, 2, 3, 6), 5, 5),               // 30 1, 2, (5)>4>3, 6
    Row({0, 0, 0, 0, Ops(6), 0}, Ops(1, 2, 3, 4, 5), 6, 6),                 // 31 1, 2, 3, 4, (6)>5
    Row({0, 0, 0, 0, 0, 0}, Ops(1, 2, 3, 4, 5, 6), 6, 6),                   // 32 1, 2, 3, 4, 5, (6)
}};

}  // namespace opalwing::synthesis

namespace opalwing::synthesis {

// The 8 four-operator algorithms from the instruments' diagrams; OP4 feeds back.
constexpr std::array<Algorithm, kFourOperatorAlgorithms> kFourOperatorAlgorithmTable{{
    //   modulators of OP1 ...................... OP4         carriers         fb
    Row({Ops(2), Ops(3), Ops(4), 0, 0, 0}, Ops(1), 4, 4),             // 1 (4)>3>2>1
    Row({Ops(2), Ops(3, 4), 0, 0, 0, 0}, Ops(1), 4, 4),               // 2 (4)>2, 3>2, 2>1
    Row({Ops(2, 4), Ops(3), 0, 0, 0, 0}, Ops(1), 4, 4),               // 3 (4)>1, 3>2>1
    Row({Ops(2, 3), 0, Ops(4), 0, 0, 0}, Ops(1), 4, 4),               // 4 (4)>3>1, 2>1
    Row({Ops(2), 0, Ops(4), 0, 0, 0}, Ops(1, 3), 4, 4),               // 5 (4)>3, 2>1
    Row({Ops(4), Ops(4), Ops(4), 0, 0, 0}, Ops(1, 2, 3), 4, 4),       // 6 (4)>1, (4)>2, (4)>3
    Row({0, 0, Ops(4), 0, 0, 0}, Ops(1, 2, 3), 4, 4),                 // 7 1, 2, (4)>3
    Row({0, 0, 0, 0, 0, 0}, Ops(1, 2, 3, 4), 4, 4),                   // 8 1, 2, 3, (4)
}};

}  // namespace opalwing::synthesis
