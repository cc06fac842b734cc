// How far apart two sounds are, as a listener would compare an original and its
// conversion: their loudness over time (in 10 ms frames) and their spectra in
// third-octave bands over the steady part of the note. Free of GoogleTest, for the
// tests and the benchmarks alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace opalwing::testing {

struct SoundDistance {
  double envelope_decibels = 0;   // mean difference of the frames' loudness
  double spectrum_decibels = 0;   // mean difference of the bands' levels
};

// How close a made voice (one that uses only what a DX9 can hold) sounds to its
// conversion, as the fidelity test holds it and the corpus report counts against it:
// 2.5 dB of loudness on average over the note and its release, 4.5 dB on average over
// the third-octave bands within 40 dB of the loudest. What is left comes from the
// envelope rates, which the conversion maps onto the DX7's scale (a decaying
// modulator changes the tone as it goes).
inline constexpr SoundDistance kMadeVoiceMostDistance{.envelope_decibels = 2.5, .spectrum_decibels = 4.5};

namespace sound_comparison_detail {

constexpr double kFrameSeconds = 0.010;
constexpr double kHeardWithinDecibels = 40;   // frames and bands this close to the loudest count
constexpr std::size_t kSpectrumSamples = 8192;
constexpr double kSpectrumFromSeconds = 0.1;

inline double PowerDecibels(double power) { return 10 * std::log10(std::max(power, 1e-20)); }

// Loudness of each frame, in dB.
inline std::vector<double> FrameLevels(const std::vector<float>& s, double rate, std::size_t frames) {
  const auto frame = static_cast<std::size_t>(kFrameSeconds * rate);
  std::vector<double> levels(frames, PowerDecibels(0));
  for (std::size_t f = 0; f < frames && (f + 1) * frame <= s.size(); ++f) {
    double power = 0;
    for (std::size_t i = f * frame; i < (f + 1) * frame; ++i) power += double{s[i]} * s[i];
    levels[f] = PowerDecibels(power / static_cast<double>(frame));
  }
  return levels;
}

// In place, radix 2: x.size() a power of two.
inline void Transform(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        const std::complex<double> u = x[i + k];
        const std::complex<double> v = x[i + k + length / 2] * w;
        x[i + k] = u + v;
        x[i + k + length / 2] = u - v;
      }
    }
  }
}

// Levels (dB) of the third-octave bands centred on 1000 * 2^(k/3) Hz, from 50 Hz to
// 16 kHz, over the steady part of the note (Hann window).
inline std::vector<double> BandLevels(const std::vector<float>& s, double rate) {
  const auto from = static_cast<std::size_t>(kSpectrumFromSeconds * rate);
  std::vector<std::complex<double>> x(kSpectrumSamples);
  for (std::size_t i = 0; i < kSpectrumSamples; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kSpectrumSamples);
    x[i] = from + i < s.size() ? s[from + i] * window : 0.0;
  }
  Transform(x);
  std::vector<double> levels;
  for (int k = -13; k <= 12; ++k) {
    const double centre = 1000 * std::pow(2.0, k / 3.0);
    const double low = centre * std::pow(2.0, -1 / 6.0);
    const double high = centre * std::pow(2.0, 1 / 6.0);
    double power = 0;
    for (std::size_t bin = 1; bin < kSpectrumSamples / 2; ++bin) {
      const double hz = static_cast<double>(bin) * rate / kSpectrumSamples;
      if (hz >= low && hz < high) power += std::norm(x[bin]);
    }
    levels.push_back(PowerDecibels(power));
  }
  return levels;
}

// The mean difference of a and b where either is within kHeardWithinDecibels of the
// loudest of both; below that floor a level counts as the floor.
inline double MeanDifference(const std::vector<double>& a, const std::vector<double>& b) {
  const double loudest = std::max(*std::max_element(a.begin(), a.end()), *std::max_element(b.begin(), b.end()));
  const double floor = loudest - kHeardWithinDecibels;
  double sum = 0;
  int counted = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] < floor && b[i] < floor) continue;
    sum += std::fabs(std::max(a[i], floor) - std::max(b[i], floor));
    ++counted;
  }
  return counted == 0 ? 0 : sum / counted;
}

}  // namespace sound_comparison_detail

// The distance between two renderings of one note at the same rate.
inline SoundDistance CompareSounds(const std::vector<float>& a, const std::vector<float>& b, double rate) {
  namespace detail = sound_comparison_detail;
  const std::size_t frames = std::max(a.size(), b.size()) / static_cast<std::size_t>(detail::kFrameSeconds * rate);
  return SoundDistance{
      detail::MeanDifference(detail::FrameLevels(a, rate, frames), detail::FrameLevels(b, rate, frames)),
      detail::MeanDifference(detail::BandLevels(a, rate), detail::BandLevels(b, rate))};
}

}  // namespace opalwing::testing
