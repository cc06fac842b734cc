#include "synthesis/four_operator_reading.h"

namespace opalwing::synthesis {
namespace {

// Saw up, square, triangle, sample and hold.
constexpr std::array<LfoWave, 4> kLfoWaves{LfoWave::kSawUp, LfoWave::kSquare, LfoWave::kTriangle,
                                          LfoWave::kSampleAndHold};

// The TX81Z's additions to one operator, wherever the dump keeps them.
struct OperatorAdditions {
  std::uint8_t fine = 0;
  bool fixed = false;
  std::uint8_t fixed_range = 0;
  std::uint8_t waveform = 0;
  std::uint8_t eg_shift = 0;
};

template <typename Layout>
FourOperatorOperatorPatch ReadOperator(std::span<const std::uint8_t, Layout::kOperatorStride> block,
                                       const OperatorAdditions& additions) {
  FourOperatorOperatorPatch op;
  op.attack_rate = Layout::kAttackRate.Read(block);
  op.decay1_rate = Layout::kDecay1Rate.Read(block);
  op.decay1_level = Layout::kDecay1Level.Read(block);
  op.decay2_rate = Layout::kDecay2Rate.Read(block);
  op.release_rate = Layout::kReleaseRate.Read(block);
  op.level_scaling = Layout::kLevelScaling.Read(block);
  op.rate_scaling = Layout::kRateScaling.Read(block);
  op.velocity_sensitivity = Layout::kVelocitySensitivity.Read(block);
  op.amp_mod_enable = Layout::kAmEnable.Read(block) != 0;
  op.output_level = Layout::kOutputLevel.Read(block);
  op.frequency = Layout::kFrequency.Read(block);
  op.detune = Layout::kDetune.Read(block);
  op.fine = additions.fine;
  op.fixed_frequency = additions.fixed;
  op.fixed_range = additions.fixed_range;
  op.waveform = static_cast<Waveform>(additions.waveform);
  op.eg_shift = additions.eg_shift;
  return op;
}

// The DX21's pitch envelope, rates 1-3 and levels 1-3: the note starts and ends at
// level 3 and holds at level 2.
template <typename Layout>
EnvelopeSettings ReadPitchEnvelope(std::span<const std::uint8_t, Layout::kRecordBytes> record) {
  std::array<std::uint8_t, 3> rates{};
  std::array<std::uint8_t, 3> levels{};
  for (std::size_t i = 0; i < 3; ++i) {
    rates[i] = Layout::kPitchEgRates[i].Read(record);
    levels[i] = Layout::kPitchEgLevels[i].Read(record);
  }
  if (HoldsNoPitchEnvelope(rates, levels)) return Patch{}.pitch_envelope;
  return EnvelopeSettings{{rates[0], rates[1], 99, rates[2]}, {levels[0], levels[1], levels[1], levels[2]}};
}

// Everything but the operators' additions. AdditionsOf(s) gives those of storage index s.
template <typename Layout, typename AdditionsOf>
Patch ReadVoice(std::span<const std::uint8_t, Layout::kRecordBytes> record, AdditionsOf additions_of) {
  Patch patch;
  patch.family = PatchFamily::kFourOperator;
  patch.operator_count = static_cast<int>(kFourOpOperators);
  for (std::size_t n = 0; n < kFourOpOperators; ++n) {
    const std::size_t s = kFourOpStorageOfOperator[n];
    patch.four_operator.operators[n] =
        ReadOperator<Layout>(OperatorBlock<Layout, const std::uint8_t>(record, s), additions_of(s));
  }
  patch.four_operator.amp_mod_sensitivity = Layout::kAmpModSensitivity.Read(record);
  patch.algorithm = kFourOperatorAlgorithmTable[Layout::kAlgorithm.Read(record)];
  patch.feedback = Layout::kFeedback.Read(record) & 7;
  patch.key_sync = true;   // the chips start every operator's phase at key on
  patch.lfo.speed = Layout::kLfoSpeed.Read(record);
  patch.lfo.delay = Layout::kLfoDelay.Read(record);
  patch.lfo.pitch_depth = Layout::kPitchModDepth.Read(record);
  patch.lfo.amp_depth = Layout::kAmpModDepth.Read(record);
  patch.lfo.sync = Layout::kLfoSync.Read(record) != 0;
  patch.lfo.wave = kLfoWaves[Layout::kLfoWave.Read(record)];
  patch.lfo.pitch_sensitivity = Layout::kPitchModSensitivity.Read(record) & 7;
  patch.lfo.four_operator_sensitivity = true;
  patch.pitch_envelope = ReadPitchEnvelope<Layout>(record);
  patch.transpose = Layout::kTranspose.Read(record);
  return patch;
}

}  // namespace

Patch ReadFourOperatorSingleVoice(std::span<const std::uint8_t, kFourOpSingleDataBytes> record,
                                  std::optional<FourOperatorAdditionalBlock> additional) {
  return ReadVoice<FourOpSingleLayout>(record, [additional](std::size_t s) {
    if (!additional) return OperatorAdditions{};
    namespace block = additional_block;
    return OperatorAdditions{.fine = block::kFineFrequencies[s].Read(*additional),
                             .fixed = block::kFixedFrequencies[s].Read(*additional) != 0,
                             .fixed_range = block::kFixedRanges[s].Read(*additional),
                             .waveform = block::kWaveforms[s].Read(*additional),
                             .eg_shift = block::kEgShifts[s].Read(*additional)};
  });
}

Patch ReadFourOperatorBankVoice(std::span<const std::uint8_t, kFourOpBankVoiceBytes> record) {
  using Layout = FourOpBankLayout;
  return ReadVoice<Layout>(record, [record](std::size_t s) {
    return OperatorAdditions{.fine = Layout::kFineFrequencies[s].Read(record),
                             .fixed = Layout::kFixedFrequencies[s].Read(record) != 0,
                             .fixed_range = Layout::kFixedRanges[s].Read(record),
                             .waveform = Layout::kWaveforms[s].Read(record),
                             .eg_shift = Layout::kEgShifts[s].Read(record)};
  });
}

}  // namespace opalwing::synthesis
