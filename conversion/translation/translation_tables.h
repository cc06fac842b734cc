// Fixed maps from 4-operator parameter values to DX7 values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace opalwing {

inline constexpr std::array<std::uint8_t, 32> kAttackRateTable{
    0,  15, 18, 21, 24, 27, 30, 34, 37, 40, 43, 47, 51, 54, 57, 60,
    63, 67, 71, 74, 77, 80, 82, 85, 87, 89, 91, 93, 94, 96, 97, 99};
inline constexpr std::array<std::uint8_t, 32> kDecayRateTable{
    0,  10, 13, 16, 19, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48, 51,
    54, 57, 60, 63, 66, 69, 72, 75, 78, 81, 84, 87, 90, 93, 96, 99};
inline constexpr std::array<std::uint8_t, 16> kReleaseRateTable{
    0, 21, 27, 32, 38, 43, 49, 54, 60, 65, 71, 76, 82, 87, 94, 99};
inline constexpr std::array<std::uint8_t, 16> kDecayLevelTable{
    0, 35, 39, 44, 48, 53, 57, 62, 66, 71, 75, 80, 84, 89, 93, 99};

// Entry 80 lies between 86 and 88 on the instrument's curve; 87 keeps the table rising.
inline constexpr std::array<std::uint8_t, 100> kOutputLevelTable{
    0,  3,  4,  5,  7,  8,  10, 11, 12, 13,  //
    14, 15, 16, 17, 19, 20, 21, 22, 24, 25,  //
    26, 27, 28, 30, 31, 32, 33, 34, 35, 36,  //
    37, 38, 39, 40, 41, 42, 43, 44, 45, 46,  //
    47, 48, 49, 50, 51, 52, 53, 54, 55, 56,  //
    57, 58, 59, 60, 60, 60, 61, 61, 61, 62,  //
    62, 63, 63, 63, 64, 64, 66, 67, 68, 69,  //
    70, 73, 75, 78, 80, 82, 83, 84, 86, 86,  //
    87, 88, 89, 90, 91, 92, 93, 94, 95, 96,  //
    97, 98, 99, 99, 99, 99, 99, 99, 99, 99};

inline constexpr std::array<std::uint8_t, 4> kRateScalingTable{1, 2, 5, 7};
// 4-op detune 3 (none) is DX7 detune 7 (none).
inline constexpr std::array<std::uint8_t, 8> kDetuneTable{4, 5, 6, 7, 8, 9, 10, 0};
// Algorithms 1-8 become DX7 algorithms 1, 14, 8, 7, 5, 22, 31, 32.
inline constexpr std::array<std::uint8_t, 8> kAlgorithmTable{0, 13, 7, 6, 4, 21, 30, 31};

// Row = 4-op algorithm value; entry i = storage index of the 4-op operator that goes
// into DX7 operator block i (OP6, OP5, OP4, OP3). Algorithm 3 stacks its operators
// differently, so its carriers and modulators land elsewhere.
inline constexpr std::array<std::array<std::uint8_t, 4>, 8> kOperatorOrderTable{{
    {0, 2, 1, 3},
    {0, 2, 1, 3},
    {2, 1, 0, 3},
    {0, 2, 1, 3},
    {0, 2, 1, 3},
    {0, 2, 1, 3},
    {0, 2, 1, 3},
    {0, 2, 1, 3},
}};

// A whole-byte value past the end of its table takes the last entry (99 in every
// table this is used for), so no input byte ever reads outside a table.
template <std::size_t N>
constexpr std::uint8_t LookUp(const std::array<std::uint8_t, N>& table, int index) {
  const auto at = static_cast<std::size_t>(index);
  return at < N ? table[at] : table[N - 1];
}

}  // namespace opalwing
