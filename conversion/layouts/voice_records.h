// The five voice records. Offsets are data offsets (single voice records) or voice
// offsets (bank voice records); operator fields are offsets within one operator block.
// 4-operator records store their operators in the order OP4, OP2, OP3, OP1: the
// storage index. DX7 records store OP6 ... OP1, block 0 = OP6.
#pragma once

#include <cstddef>

#include "conversion/layouts/field.h"
#include "conversion/layouts/sysex_envelope.h"

namespace opalwing {

inline constexpr std::size_t kFourOpOperators = 4;
inline constexpr std::size_t kDx7Operators = 6;
inline constexpr std::size_t kVoiceNameBytes = 10;
inline constexpr std::size_t kBankVoices = 32;
inline constexpr std::size_t kFourOpBankVoiceBytes = 128;
inline constexpr std::size_t kDx7BankVoiceBytes = 128;
inline constexpr std::size_t kAdditionalBlockBytes = 23;

// 4-op single voice record (format 3), 93 bytes.
namespace fourop_single {
inline constexpr std::size_t kOperatorStride = 13;
inline constexpr Field kAttackRate{0};
inline constexpr Field kDecay1Rate{1};
inline constexpr Field kDecay2Rate{2};
inline constexpr Field kReleaseRate{3};
inline constexpr Field kDecay1Level{4};
inline constexpr Field kLevelScaling{5};
// Read through the bits that hold it in the bank record, so that a stray byte
// never indexes past its table.
inline constexpr Field kRateScaling{6, 0, 2};
inline constexpr Field kAmEnable{8};
inline constexpr Field kOutputLevel{10};
inline constexpr Field kFrequency{11, 0, 6};
inline constexpr Field kDetune{12, 0, 3};

inline constexpr Field kAlgorithm{52, 0, 3};
inline constexpr Field kFeedback{53};
inline constexpr Field kLfoSpeed{54};
inline constexpr Field kLfoDelay{55};
inline constexpr Field kPitchModDepth{56};
inline constexpr Field kAmpModDepth{57};
inline constexpr Field kLfoWave{59, 0, 2};
inline constexpr Field kPitchModSensitivity{60};
inline constexpr Field kAmpModSensitivity{61};
inline constexpr Field kTranspose{62};
inline constexpr std::size_t kNameOffset = 77;
}  // namespace fourop_single

// 4-op bank voice record (one voice of format 4), 128 bytes.
namespace fourop_bank {
inline constexpr std::size_t kOperatorStride = 10;
inline constexpr Field kAttackRate{0};
inline constexpr Field kDecay1Rate{1};
inline constexpr Field kDecay2Rate{2};
inline constexpr Field kReleaseRate{3};
inline constexpr Field kDecay1Level{4};
inline constexpr Field kLevelScaling{5};
inline constexpr Field kAmEnable{6, 6, 1};
inline constexpr Field kOutputLevel{7};
inline constexpr Field kFrequency{8, 0, 6};
inline constexpr Field kRateScaling{9, 3, 2};
inline constexpr Field kDetune{9, 0, 3};

inline constexpr Field kAlgorithm{40, 0, 3};
inline constexpr Field kFeedback{40, 3, 3};
inline constexpr Field kLfoSpeed{41};
inline constexpr Field kLfoDelay{42};
inline constexpr Field kPitchModDepth{43};
inline constexpr Field kAmpModDepth{44};
inline constexpr Field kLfoWave{45, 0, 2};
inline constexpr Field kAmpModSensitivity{45, 2, 2};
inline constexpr Field kPitchModSensitivity{45, 4, 3};
inline constexpr Field kTranspose{46};
inline constexpr std::size_t kNameOffset = 57;
// TX81Z fine frequency of the operator of storage index i; banks of the other
// instruments hold whatever their dump has there, and it is read all the same.
constexpr Field FineFrequency(std::size_t storage_index) {
  return Field{74 + 2 * storage_index, 0, 4};
}
}  // namespace fourop_bank

// TX81Z additional parameter block (inside a format 126 message), 23 bytes.
namespace additional_block {
constexpr Field FineFrequency(std::size_t storage_index) {
  return Field{5 * storage_index + 2, 0, 4};
}
}  // namespace additional_block

// DX7 single voice record (format 0), 155 bytes.
namespace dx7_single {
inline constexpr std::size_t kOperatorStride = 21;
constexpr Field EgRate(std::size_t n) { return Field{n}; }       // n = 0-3
constexpr Field EgLevel(std::size_t n) { return Field{4 + n}; }  // n = 0-3
inline constexpr Field kBreakPoint{8};
inline constexpr Field kLeftDepth{9};
inline constexpr Field kRightDepth{10};
inline constexpr Field kLeftCurve{11};
inline constexpr Field kRightCurve{12};
inline constexpr Field kRateScaling{13};
inline constexpr Field kAmpModSensitivity{14};
inline constexpr Field kVelocitySensitivity{15};
inline constexpr Field kOutputLevel{16};
inline constexpr Field kOscillatorMode{17};
inline constexpr Field kCoarse{18};
inline constexpr Field kFine{19};
inline constexpr Field kDetune{20};

constexpr Field PitchEgRate(std::size_t n) { return Field{126 + n}; }
constexpr Field PitchEgLevel(std::size_t n) { return Field{130 + n}; }
inline constexpr Field kAlgorithm{134};
inline constexpr Field kFeedback{135};
inline constexpr Field kKeySync{136};
inline constexpr Field kLfoSpeed{137};
inline constexpr Field kLfoDelay{138};
inline constexpr Field kPitchModDepth{139};
inline constexpr Field kAmpModDepth{140};
inline constexpr Field kLfoSync{141};
inline constexpr Field kLfoWave{142};
inline constexpr Field kPitchModSensitivity{143};
inline constexpr Field kTranspose{144};
inline constexpr std::size_t kNameOffset = 145;
}  // namespace dx7_single

// DX7 bank voice record (one voice of format 9), 128 bytes.
namespace dx7_bank {
inline constexpr std::size_t kOperatorStride = 17;
constexpr Field EgRate(std::size_t n) { return Field{n}; }
constexpr Field EgLevel(std::size_t n) { return Field{4 + n}; }
inline constexpr Field kBreakPoint{8};
inline constexpr Field kLeftDepth{9};
inline constexpr Field kRightDepth{10};
inline constexpr Field kLeftCurve{11, 0, 2};
inline constexpr Field kRightCurve{11, 2, 2};
inline constexpr Field kRateScaling{12, 0, 3};
inline constexpr Field kDetune{12, 3, 4};
inline constexpr Field kAmpModSensitivity{13, 0, 2};
inline constexpr Field kVelocitySensitivity{13, 2, 3};
inline constexpr Field kOutputLevel{14};
inline constexpr Field kOscillatorMode{15, 0, 1};
// The listing shows bits 1-7, so a stray bit 6 or 7 shows as it is.
inline constexpr Field kCoarse{15, 1, 7};
inline constexpr Field kFine{16};

constexpr Field PitchEgRate(std::size_t n) { return Field{102 + n}; }
constexpr Field PitchEgLevel(std::size_t n) { return Field{106 + n}; }
// The listing prints the whole byte; the converter writes bits 0-4 only.
inline constexpr Field kAlgorithm{110};
inline constexpr Field kFeedback{111, 0, 3};
inline constexpr Field kKeySync{111, 3, 1};
inline constexpr Field kLfoSpeed{112};
inline constexpr Field kLfoDelay{113};
inline constexpr Field kPitchModDepth{114};
inline constexpr Field kAmpModDepth{115};
inline constexpr Field kLfoSync{116, 0, 1};
inline constexpr Field kLfoWave{116, 1, 3};
inline constexpr Field kPitchModSensitivity{116, 4, 3};
inline constexpr Field kTranspose{117};
inline constexpr std::size_t kNameOffset = 118;
}  // namespace dx7_bank

}  // namespace opalwing
