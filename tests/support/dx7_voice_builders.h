// DX7-format voices made in the tests: a plausible single voice record, the same voice
// packed into a bank record, and a 32-voice bank dump. Free of GoogleTest, like the
// other builders, so that the benchmarks use the same voices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "sysex/voice_records.h"
#include "tests/support/sysex_builders.h"

namespace opalwing::testing {

using Dx7SingleRecord = std::array<std::uint8_t, kDx7SingleDataBytes>;
using Dx7BankRecord = std::array<std::uint8_t, kDx7BankVoiceBytes>;

inline constexpr std::uint8_t kBuilderAlgorithm = 4;   // algorithm 5: three pairs

// Operator n (1-6) differs from the others in most fields; its output level is 90 + n.
inline Dx7SingleRecord MakeDx7SingleRecord(const std::string& name, std::uint8_t transpose = 24) {
  using L = Dx7SingleLayout;
  Dx7SingleRecord record{};
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    const auto n = static_cast<std::uint8_t>(kDx7Operators - block);  // block 0 is OP6
    const auto op = OperatorBlock<L, std::uint8_t>(record, block);
    const std::array<std::uint8_t, 4> rates{static_cast<std::uint8_t>(90 - n), 50, 40, 60};
    const std::array<std::uint8_t, 4> levels{99, 90, static_cast<std::uint8_t>(70 + n), 0};
    for (std::size_t i = 0; i < 4; ++i) {
      L::kEgRates[i].Write(op, rates[i]);
      L::kEgLevels[i].Write(op, levels[i]);
    }
    L::kBreakPoint.Write(op, static_cast<std::uint8_t>(30 + n));
    L::kLeftDepth.Write(op, static_cast<std::uint8_t>(n * 5));
    L::kRightDepth.Write(op, static_cast<std::uint8_t>(n * 7));
    L::kLeftCurve.Write(op, static_cast<std::uint8_t>(n % 4));
    L::kRightCurve.Write(op, static_cast<std::uint8_t>((n + 1) % 4));
    L::kRateScaling.Write(op, static_cast<std::uint8_t>(n % 8));
    L::kAmpModSensitivity.Write(op, static_cast<std::uint8_t>(n % 4));
    L::kVelocitySensitivity.Write(op, static_cast<std::uint8_t>(n % 8));
    L::kOutputLevel.Write(op, static_cast<std::uint8_t>(90 + n));
    L::kOscillatorMode.Write(op, n == 6 ? 1 : 0);
    L::kCoarse.Write(op, n);
    L::kFine.Write(op, static_cast<std::uint8_t>(n * 3));
    L::kDetune.Write(op, static_cast<std::uint8_t>(4 + n));
  }
  for (std::size_t i = 0; i < 4; ++i) {
    L::kPitchEgRates[i].Write(record, static_cast<std::uint8_t>(70 + i));
    L::kPitchEgLevels[i].Write(record, static_cast<std::uint8_t>(48 + i));
  }
  L::kAlgorithm.Write(record, kBuilderAlgorithm);
  L::kFeedback.Write(record, 5);
  L::kKeySync.Write(record, 1);
  L::kLfoSpeed.Write(record, 35);
  L::kLfoDelay.Write(record, 10);
  L::kPitchModDepth.Write(record, 5);
  L::kAmpModDepth.Write(record, 3);
  L::kLfoSync.Write(record, 1);
  L::kLfoWave.Write(record, 4);
  L::kPitchModSensitivity.Write(record, 3);
  L::kTranspose.Write(record, transpose);
  PutName(record.data() + L::kNameOffset, name);
  return record;
}

// The same voice in the packed bank form, field by field.
inline Dx7BankRecord PackDx7BankRecord(std::span<const std::uint8_t, kDx7SingleDataBytes> single) {
  using S = Dx7SingleLayout;
  using B = Dx7BankLayout;
  Dx7BankRecord bank{};
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    const auto in = OperatorBlock<S, const std::uint8_t>(single, block);
    const auto out = OperatorBlock<B, std::uint8_t>(bank, block);
    for (std::size_t i = 0; i < 4; ++i) {
      B::kEgRates[i].Write(out, S::kEgRates[i].Read(in));
      B::kEgLevels[i].Write(out, S::kEgLevels[i].Read(in));
    }
#define OPALWING_COPY(field) B::field.Write(out, S::field.Read(in))
    OPALWING_COPY(kBreakPoint); OPALWING_COPY(kLeftDepth); OPALWING_COPY(kRightDepth);
    OPALWING_COPY(kLeftCurve); OPALWING_COPY(kRightCurve); OPALWING_COPY(kRateScaling);
    OPALWING_COPY(kDetune); OPALWING_COPY(kAmpModSensitivity); OPALWING_COPY(kVelocitySensitivity);
    OPALWING_COPY(kOutputLevel); OPALWING_COPY(kOscillatorMode); OPALWING_COPY(kCoarse);
    OPALWING_COPY(kFine);
#undef OPALWING_COPY
  }
  for (std::size_t i = 0; i < 4; ++i) {
    B::kPitchEgRates[i].Write(bank, S::kPitchEgRates[i].Read(single));
    B::kPitchEgLevels[i].Write(bank, S::kPitchEgLevels[i].Read(single));
  }
#define OPALWING_COPY(field) B::field.Write(bank, S::field.Read(single))
  OPALWING_COPY(kAlgorithm); OPALWING_COPY(kFeedback); OPALWING_COPY(kKeySync);
  OPALWING_COPY(kLfoSpeed); OPALWING_COPY(kLfoDelay); OPALWING_COPY(kPitchModDepth);
  OPALWING_COPY(kAmpModDepth); OPALWING_COPY(kLfoSync); OPALWING_COPY(kLfoWave);
  OPALWING_COPY(kPitchModSensitivity); OPALWING_COPY(kTranspose);
#undef OPALWING_COPY
  for (std::size_t i = 0; i < kVoiceNameBytes; ++i) bank[B::kNameOffset + i] = single[S::kNameOffset + i];
  return bank;
}

// A format 9 message of 32 voices: voice v is "Voice NN" (NN = v + 1) with a transpose
// of 24 + v % 13 - 6, so that each record can be told apart.
inline Bytes MakeDx7BankMessage(std::uint8_t channel = 0) {
  Bytes data;
  for (std::size_t v = 0; v < kBankVoices; ++v) {
    const std::string name = std::string("Voice ") + static_cast<char>('0' + (v + 1) / 10) +
                             static_cast<char>('0' + (v + 1) % 10);
    const Dx7BankRecord record =
        PackDx7BankRecord(MakeDx7SingleRecord(name, static_cast<std::uint8_t>(24 + v % 13 - 6)));
    data.insert(data.end(), record.begin(), record.end());
  }
  return FrameMessage(channel, 9, data);
}

}  // namespace opalwing::testing
