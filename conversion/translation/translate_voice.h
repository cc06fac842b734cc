// One 4-operator voice becomes one DX9 voice in DX7 record form: bytes in, bytes out,
// by way of the typed voice the record holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sysex/voice_records.h"
#include "voices/four_operator_reading.h"
#include "voices/four_operator_voice.h"

namespace opalwing {

using FourOpSingleRecord = voices::FourOperatorSingleRecord;
using FourOpBankRecord = voices::FourOperatorBankRecord;
using AdditionalBlock = voices::AdditionalBlock;
using Dx7SingleRecord = std::span<std::uint8_t, kDx7SingleDataBytes>;
using Dx7BankRecord = std::span<std::uint8_t, kDx7BankVoiceBytes>;

// Writes every byte of target. The additional block of a TX81Z combined dump carries
// the operators' fine frequencies; without it they are 0.
void TranslateSingleVoice(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                          Dx7SingleRecord target);

// Writes every byte of target; the voice is named after slot + 1.
void TranslateBankVoice(FourOpBankRecord source, std::uint32_t slot, Dx7BankRecord target);

// "DX9." and the number right-aligned in two places, blank-filled and cut to the
// 10-byte name field: the name of a DX9 voice.
void WriteDx9VoiceName(unsigned number, std::span<std::uint8_t, kVoiceNameBytes> field);

// The same for a voice already read, into either record form; the voice is named
// after name_number.
void TranslateVoice(const voices::FourOperatorVoice& voice, unsigned name_number, Dx7SingleRecord target);
void TranslateVoice(const voices::FourOperatorVoice& voice, unsigned name_number, Dx7BankRecord target);

}  // namespace opalwing
