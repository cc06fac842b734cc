// One 4-operator voice becomes one DX9 voice in DX7 record form: bytes in, bytes out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "conversion/translation/operator_values.h"
#include "sysex/voice_records.h"

namespace opalwing {

using FourOpSingleRecord = std::span<const std::uint8_t, kFourOpSingleDataBytes>;
using FourOpBankRecord = std::span<const std::uint8_t, kFourOpBankVoiceBytes>;
using AdditionalBlock = std::span<const std::uint8_t, kAdditionalBlockBytes>;
using Dx7SingleRecord = std::span<std::uint8_t, kDx7SingleDataBytes>;
using Dx7BankRecord = std::span<std::uint8_t, kDx7BankVoiceBytes>;

// Writes every byte of target. The additional block of a TX81Z combined dump carries
// the operators' fine frequencies; without it they are 0.
void TranslateSingleVoice(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                          Dx7SingleRecord target);

// Writes every byte of target; the voice is named after slot + 1.
void TranslateBankVoice(FourOpBankRecord source, std::uint32_t slot, Dx7BankRecord target);

// The operator of storage index s (0-3: OP4, OP2, OP3, OP1) as the translation reads
// it, fine frequency included.
FourOpOperator ReadSingleVoiceOperator(FourOpSingleRecord source,
                                       std::optional<AdditionalBlock> additional, std::size_t s);
FourOpOperator ReadBankVoiceOperator(FourOpBankRecord source, std::size_t s);

}  // namespace opalwing
