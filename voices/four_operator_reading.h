// 4-operator voices read through the record layouts of sysex/: the 93-byte single
// voice record (with the TX81Z's 23-byte additional block when the dump has one) and
// the packed 128-byte bank voice record. The records keep their operators in the
// order OP4, OP2, OP3, OP1; the voice keeps them as OP1-OP4.
//
// Which instrument a dump comes from cannot be told from its bytes. We follow the
// TX81Z, the one that uses every field: a DX21, DX27 or DX100 dump holds its neutral
// values (or zeros) in the TX81Z's fields, so a bank record is read for them whichever
// instrument sent it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sysex/voice_records.h"
#include "voices/four_operator_voice.h"

namespace opalwing::voices {

using FourOperatorSingleRecord = std::span<const std::uint8_t, kFourOpSingleDataBytes>;
using FourOperatorBankRecord = std::span<const std::uint8_t, kFourOpBankVoiceBytes>;
using AdditionalBlock = std::span<const std::uint8_t, kAdditionalBlockBytes>;

FourOperatorVoice ReadFourOperatorSingleVoice(FourOperatorSingleRecord record,
                                              std::optional<AdditionalBlock> additional);
FourOperatorVoice ReadFourOperatorBankVoice(FourOperatorBankRecord record);

}  // namespace opalwing::voices
