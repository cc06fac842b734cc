#include "conversion/translation/convert_frequency.h"

#include <array>
#include <cstddef>

#include "sysex/four_op_frequency_ratios.h"

namespace opalwing {
namespace {

constexpr std::array<double, 32> MakeCoarseRatios() {
  std::array<double, 32> ratios{};
  ratios[0] = 0.5;
  for (std::size_t c = 1; c < ratios.size(); ++c) ratios[c] = static_cast<double>(c);
  return ratios;
}
constexpr std::array<double, 32> kDx7CoarseRatios = MakeCoarseRatios();

}  // namespace

Dx7Frequency ConvertFrequency(std::uint8_t frequency_number, std::uint8_t fine_value) {
  // Double arithmetic in this exact order: a ratio whose double lies a hair below its
  // two decimals gives one fine step less than decimal arithmetic would. We chose to
  // keep that step, so that a voice converted again gives the same bytes as before.
  const double ratio = Tx81zFrequencyRatio(frequency_number, fine_value);
  std::size_t coarse = 0;
  while (coarse < kDx7CoarseRatios.size() && ratio >= kDx7CoarseRatios[coarse]) ++coarse;
  if (coarse > 0) --coarse;
  const double base = kDx7CoarseRatios[coarse];
  const double excess = ratio - base;
  const double fine = excess > 0 ? excess / (base / 100) : 0;
  return Dx7Frequency{static_cast<std::uint8_t>(coarse), static_cast<std::uint8_t>(fine)};
}

double Tx81zFrequencyRatio(std::uint8_t frequency_number, std::uint8_t fine_value) {
  return kTx81zFrequencyRatios[frequency_number & 0x3F][fine_value & 0x0F];
}

double Dx7FrequencyRatio(Dx7Frequency frequency) {
  return kDx7CoarseRatios[frequency.coarse & 0x1F] * (1.0 + frequency.fine / 100.0);
}

}  // namespace opalwing
