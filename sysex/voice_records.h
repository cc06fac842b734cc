// The five voice records. Offsets are data offsets (single voice records) or voice
// offsets (bank voice records); operator fields are offsets within one operator block
// and apply to the span OperatorBlock gives.
// 4-operator records store their operators in the order OP4, OP2, OP3, OP1: the
// storage index. DX7 records store OP6 ... OP1, block 0 = OP6.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sysex/field.h"
#include "sysex/sysex_envelope.h"

namespace opalwing {

inline constexpr std::size_t kFourOpOperators = 4;
inline constexpr std::size_t kDx7Operators = 6;
inline constexpr std::size_t kVoiceNameBytes = 10;
inline constexpr std::size_t kBankVoices = 32;
inline constexpr std::size_t kFourOpBankVoiceBytes = 128;
inline constexpr std::size_t kDx7BankVoiceBytes = 128;
inline constexpr std::size_t kAdditionalBlockBytes = 23;

// The storage index (block) of OP1, OP2, OP3 and OP4 in a 4-op record.
inline constexpr std::array<std::size_t, kFourOpOperators> kFourOpStorageOfOperator{3, 1, 2, 0};

// 4-op single voice record (format 3), 93 bytes. Each record form is a type, so that
// one reader, writer or listing serves both forms of a kind.
struct FourOpSingleLayout {
static constexpr std::size_t kOperatorStride = 13;
static constexpr std::size_t kRecordBytes = kFourOpSingleDataBytes;
static constexpr std::size_t kOperators = kFourOpOperators;
static_assert(kOperatorStride * kOperators <= kRecordBytes);
using OperatorField = FieldWithin<kOperatorStride>;
using RecordField = FieldWithin<kRecordBytes>;
static constexpr OperatorField kAttackRate{0};
static constexpr OperatorField kDecay1Rate{1};
static constexpr OperatorField kDecay2Rate{2};
static constexpr OperatorField kReleaseRate{3};
static constexpr OperatorField kDecay1Level{4};
static constexpr OperatorField kLevelScaling{5};
// Read through the bits that hold it in the bank record, so that a stray byte
// never indexes past its table.
static constexpr OperatorField kRateScaling{6, 0, 2};
static constexpr OperatorField kEgBiasSensitivity{7};
static constexpr OperatorField kAmEnable{8};
static constexpr OperatorField kVelocitySensitivity{9};
static constexpr OperatorField kOutputLevel{10};
static constexpr OperatorField kFrequency{11, 0, 6};
static constexpr OperatorField kDetune{12, 0, 3};

static constexpr RecordField kAlgorithm{52, 0, 3};
static constexpr RecordField kFeedback{53};
static constexpr RecordField kLfoSpeed{54};
static constexpr RecordField kLfoDelay{55};
static constexpr RecordField kPitchModDepth{56};
static constexpr RecordField kAmpModDepth{57};
static constexpr RecordField kLfoSync{58, 0, 1};
static constexpr RecordField kLfoWave{59, 0, 2};
static constexpr RecordField kPitchModSensitivity{60};
static constexpr RecordField kAmpModSensitivity{61};
static constexpr RecordField kTranspose{62};
// The controllers: bend range in semitones 0-12, the wheel's and the breath's reach
// 0-99 each, the breath's pitch bias 0-99 (50 = none).
static constexpr RecordField kPitchBendRange{64};
static constexpr RecordField kWheelPitchRange{71};
static constexpr RecordField kWheelAmpRange{72};
static constexpr RecordField kBreathPitchRange{73};
static constexpr RecordField kBreathAmpRange{74};
static constexpr RecordField kBreathPitchBias{75};
static constexpr RecordField kBreathEgBias{76};
static constexpr std::size_t kNameOffset = 77;
// The DX21's pitch envelope: rates 1-3, then levels 1-3 (50 = no change).
static constexpr FieldSeries<kRecordBytes, 3> kPitchEgRates{87, 1};
static constexpr FieldSeries<kRecordBytes, 3> kPitchEgLevels{90, 1};
};

// 4-op bank voice record (one voice of format 4), 128 bytes.
struct FourOpBankLayout {
static constexpr std::size_t kOperatorStride = 10;
static constexpr std::size_t kRecordBytes = kFourOpBankVoiceBytes;
static constexpr std::size_t kOperators = kFourOpOperators;
static_assert(kOperatorStride * kOperators <= kRecordBytes);
using OperatorField = FieldWithin<kOperatorStride>;
using RecordField = FieldWithin<kRecordBytes>;
static constexpr OperatorField kAttackRate{0};
static constexpr OperatorField kDecay1Rate{1};
static constexpr OperatorField kDecay2Rate{2};
static constexpr OperatorField kReleaseRate{3};
static constexpr OperatorField kDecay1Level{4};
static constexpr OperatorField kLevelScaling{5};
static constexpr OperatorField kVelocitySensitivity{6, 0, 3};
static constexpr OperatorField kEgBiasSensitivity{6, 3, 3};
static constexpr OperatorField kAmEnable{6, 6, 1};
static constexpr OperatorField kOutputLevel{7};
static constexpr OperatorField kFrequency{8, 0, 6};
static constexpr OperatorField kRateScaling{9, 3, 2};
static constexpr OperatorField kDetune{9, 0, 3};

static constexpr RecordField kAlgorithm{40, 0, 3};
static constexpr RecordField kFeedback{40, 3, 3};
static constexpr RecordField kLfoSync{40, 6, 1};
static constexpr RecordField kLfoSpeed{41};
static constexpr RecordField kLfoDelay{42};
static constexpr RecordField kPitchModDepth{43};
static constexpr RecordField kAmpModDepth{44};
static constexpr RecordField kLfoWave{45, 0, 2};
static constexpr RecordField kAmpModSensitivity{45, 2, 2};
static constexpr RecordField kPitchModSensitivity{45, 4, 3};
static constexpr RecordField kTranspose{46};
// The controllers, as in the single voice record; 47 packs the play mode switches.
static constexpr RecordField kPitchBendRange{48};
static constexpr RecordField kWheelPitchRange{51};
static constexpr RecordField kWheelAmpRange{52};
static constexpr RecordField kBreathPitchRange{53};
static constexpr RecordField kBreathAmpRange{54};
static constexpr RecordField kBreathPitchBias{55};
static constexpr RecordField kBreathEgBias{56};
static constexpr std::size_t kNameOffset = 57;
static constexpr FieldSeries<kRecordBytes, 3> kPitchEgRates{67, 1};
static constexpr FieldSeries<kRecordBytes, 3> kPitchEgLevels{70, 1};
// TX81Z fine frequency of the operator of storage index i; banks of the other
// instruments hold whatever their dump has there, and it is read all the same.
static constexpr FieldSeries<kRecordBytes, kOperators> kFineFrequencies{74, 2, 0, 4};
// The TX81Z's other operator additions, likewise by storage index.
static constexpr FieldSeries<kRecordBytes, kOperators> kFixedRanges{73, 2, 0, 3};
static constexpr FieldSeries<kRecordBytes, kOperators> kFixedFrequencies{73, 2, 3, 1};
static constexpr FieldSeries<kRecordBytes, kOperators> kEgShifts{73, 2, 4, 2};
static constexpr FieldSeries<kRecordBytes, kOperators> kWaveforms{74, 2, 4, 3};
static constexpr RecordField kReverbRate{81, 0, 3};
};

// TX81Z additional parameter block (inside a format 126 message), 23 bytes.
namespace additional_block {
// Indexed by storage index, as the bank record's are.
inline constexpr FieldSeries<kAdditionalBlockBytes, kFourOpOperators> kFixedFrequencies{0, 5, 0, 1};
inline constexpr FieldSeries<kAdditionalBlockBytes, kFourOpOperators> kFixedRanges{1, 5, 0, 3};
inline constexpr FieldSeries<kAdditionalBlockBytes, kFourOpOperators> kFineFrequencies{2, 5, 0, 4};
inline constexpr FieldSeries<kAdditionalBlockBytes, kFourOpOperators> kWaveforms{3, 5, 0, 3};
inline constexpr FieldSeries<kAdditionalBlockBytes, kFourOpOperators> kEgShifts{4, 5, 0, 2};
inline constexpr FieldWithin<kAdditionalBlockBytes> kReverbRate{20, 0, 3};
}  // namespace additional_block

// DX7 single voice record (format 0), 155 bytes.
struct Dx7SingleLayout {
static constexpr std::size_t kOperatorStride = 21;
static constexpr std::size_t kRecordBytes = kDx7SingleDataBytes;
static constexpr std::size_t kOperators = kDx7Operators;
static_assert(kOperatorStride * kOperators <= kRecordBytes);
using OperatorField = FieldWithin<kOperatorStride>;
using RecordField = FieldWithin<kRecordBytes>;
// Envelope rates and levels 1-4, n = 0-3.
static constexpr FieldSeries<kOperatorStride, 4> kEgRates{0, 1};
static constexpr FieldSeries<kOperatorStride, 4> kEgLevels{4, 1};
static constexpr OperatorField kBreakPoint{8};
static constexpr OperatorField kLeftDepth{9};
static constexpr OperatorField kRightDepth{10};
static constexpr OperatorField kLeftCurve{11};
static constexpr OperatorField kRightCurve{12};
static constexpr OperatorField kRateScaling{13};
static constexpr OperatorField kAmpModSensitivity{14};
static constexpr OperatorField kVelocitySensitivity{15};
static constexpr OperatorField kOutputLevel{16};
static constexpr OperatorField kOscillatorMode{17};
static constexpr OperatorField kCoarse{18};
static constexpr OperatorField kFine{19};
static constexpr OperatorField kDetune{20};

static constexpr FieldSeries<kRecordBytes, 4> kPitchEgRates{126, 1};
static constexpr FieldSeries<kRecordBytes, 4> kPitchEgLevels{130, 1};
static constexpr RecordField kAlgorithm{134};
static constexpr RecordField kFeedback{135};
static constexpr RecordField kKeySync{136};
static constexpr RecordField kLfoSpeed{137};
static constexpr RecordField kLfoDelay{138};
static constexpr RecordField kPitchModDepth{139};
static constexpr RecordField kAmpModDepth{140};
static constexpr RecordField kLfoSync{141};
static constexpr RecordField kLfoWave{142};
static constexpr RecordField kPitchModSensitivity{143};
static constexpr RecordField kTranspose{144};
static constexpr std::size_t kNameOffset = 145;
};

// DX7 bank voice record (one voice of format 9), 128 bytes.
struct Dx7BankLayout {
static constexpr std::size_t kOperatorStride = 17;
static constexpr std::size_t kRecordBytes = kDx7BankVoiceBytes;
static constexpr std::size_t kOperators = kDx7Operators;
static_assert(kOperatorStride * kOperators <= kRecordBytes);
using OperatorField = FieldWithin<kOperatorStride>;
using RecordField = FieldWithin<kRecordBytes>;
static constexpr FieldSeries<kOperatorStride, 4> kEgRates{0, 1};
static constexpr FieldSeries<kOperatorStride, 4> kEgLevels{4, 1};
static constexpr OperatorField kBreakPoint{8};
static constexpr OperatorField kLeftDepth{9};
static constexpr OperatorField kRightDepth{10};
static constexpr OperatorField kLeftCurve{11, 0, 2};
static constexpr OperatorField kRightCurve{11, 2, 2};
static constexpr OperatorField kRateScaling{12, 0, 3};
static constexpr OperatorField kDetune{12, 3, 4};
static constexpr OperatorField kAmpModSensitivity{13, 0, 2};
static constexpr OperatorField kVelocitySensitivity{13, 2, 3};
static constexpr OperatorField kOutputLevel{14};
static constexpr OperatorField kOscillatorMode{15, 0, 1};
// The listing shows bits 1-7, so a stray bit 6 or 7 shows as it is.
static constexpr OperatorField kCoarse{15, 1, 7};
static constexpr OperatorField kFine{16};

static constexpr FieldSeries<kRecordBytes, 4> kPitchEgRates{102, 1};
static constexpr FieldSeries<kRecordBytes, 4> kPitchEgLevels{106, 1};
// The listing prints the whole byte; the converter writes bits 0-4 only.
static constexpr RecordField kAlgorithm{110};
static constexpr RecordField kFeedback{111, 0, 3};
static constexpr RecordField kKeySync{111, 3, 1};
static constexpr RecordField kLfoSpeed{112};
static constexpr RecordField kLfoDelay{113};
static constexpr RecordField kPitchModDepth{114};
static constexpr RecordField kAmpModDepth{115};
static constexpr RecordField kLfoSync{116, 0, 1};
static constexpr RecordField kLfoWave{116, 1, 3};
static constexpr RecordField kPitchModSensitivity{116, 4, 3};
static constexpr RecordField kTranspose{117};
static constexpr std::size_t kNameOffset = 118;
};

// Operator block n of a record of Layout, as the span its operator fields apply to.
// Only a record of the layout's size is taken; n past the layout's operators is a
// programming error and throws std::out_of_range.
template <typename Layout, typename Byte>
constexpr std::span<Byte, Layout::kOperatorStride> OperatorBlock(
    std::span<Byte, Layout::kRecordBytes> record, std::size_t n) {
  if (n >= Layout::kOperators) RefuseIndex("operator block past the record");
  return record.subspan(n * Layout::kOperatorStride).template first<Layout::kOperatorStride>();
}

}  // namespace opalwing
