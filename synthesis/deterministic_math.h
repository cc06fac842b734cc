// Arithmetic that gives the same bits natively and in WebAssembly: only + - * / on
// doubles (IEEE, correctly rounded on both) and integer operations. The C library's
// exp, pow and sin differ between builds, so the engine never calls them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace opalwing::synthesis {

// 2^whole exactly, for |whole| < 1000: the double with that exponent and no fraction.
// (The builtin, as the page's C++ library has no std::bit_cast.)
constexpr double PowerOfTwo(std::int64_t whole) {
  return __builtin_bit_cast(double, static_cast<std::uint64_t>(1023 + whole) << 52);
}

// 2^x for |x| < 60, by range reduction and the Taylor series of e^(r ln 2) on [0, 1),
// accurate to a few units in the last place.
constexpr double Exp2(double x) {
  auto whole = static_cast<std::int64_t>(x);
  if (static_cast<double>(whole) > x) --whole;  // floor, also for negative x
  const double r = (x - static_cast<double>(whole)) * 0.69314718055994530942;
  double term = 1.0;
  double sum = 1.0;
  // The sum is at least 1, so once a term is under 2^-54 it and every later one (each
  // smaller) lie under half a unit in its last place and would leave it as it is.
  for (int n = 1; n < 20 && term >= 0x1p-54; ++n) {
    term = term * r / n;
    sum += term;
  }
  // Times 2^whole, exactly (the same as doubling or halving that many times).
  return sum * PowerOfTwo(whole);
}

// Exp2 of each value in place, the same bits as Exp2 gives each: the series run side by
// side, so that their divisions overlap instead of waiting one for another. A term
// added after its own series has stopped is under half a unit in its sum's last place
// and leaves it as it is.
template <std::size_t kMost>
void Exp2Each(std::span<double> values) {
  std::array<double, kMost> r{};
  std::array<double, kMost> term{};
  std::array<double, kMost> sum{};
  std::array<std::int64_t, kMost> whole{};
  const std::size_t count = std::min(values.size(), kMost);
  for (std::size_t j = 0; j < count; ++j) {
    whole[j] = static_cast<std::int64_t>(values[j]);
    if (static_cast<double>(whole[j]) > values[j]) --whole[j];
    r[j] = (values[j] - static_cast<double>(whole[j])) * 0.69314718055994530942;
    term[j] = sum[j] = 1.0;
  }
  for (int n = 1; n < 20; ++n) {
    bool going = false;
    for (std::size_t j = 0; j < count; ++j) going = going || term[j] >= 0x1p-54;
    if (!going) break;
    for (std::size_t j = 0; j < count; ++j) {
      term[j] = term[j] * r[j] / n;
      sum[j] += term[j];
    }
  }
  for (std::size_t j = 0; j < count; ++j) {
    values[j] = sum[j] * PowerOfTwo(whole[j]);
  }
}

// Nearest integer, halves away from zero.
constexpr std::int64_t RoundToInteger(double x) {
  return x >= 0 ? static_cast<std::int64_t>(x + 0.5) : -static_cast<std::int64_t>(0.5 - x);
}

}  // namespace opalwing::synthesis
