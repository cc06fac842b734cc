// 4-operator voices read through the record layouts of sysex/: the 93-byte single
// voice record (with the TX81Z's 23-byte additional block when the dump has one) and
// the packed 128-byte bank voice record. The records keep their operators in the
// order OP4, OP2, OP3, OP1. As for the six-operator voices, a value beyond its range
// is taken as the nearest in range by the patch's own fields.
//
// Which instrument a dump comes from cannot be told from its bytes. We follow the
// TX81Z, the one that uses every field: a DX21, DX27 or DX100 dump holds its neutral
// values (or zeros) in the TX81Z's fields, so the same voice is heard. The DX21's
// pitch envelope is played where the dump has one, by the six-operator instruments'
// pitch envelope law, as no measurement of the DX21's was at hand.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "synthesis/patch.h"
#include "sysex/voice_records.h"

namespace opalwing::synthesis {

using FourOperatorAdditionalBlock = std::span<const std::uint8_t, kAdditionalBlockBytes>;

Patch ReadFourOperatorSingleVoice(std::span<const std::uint8_t, kFourOpSingleDataBytes> record,
                                  std::optional<FourOperatorAdditionalBlock> additional);
Patch ReadFourOperatorBankVoice(std::span<const std::uint8_t, kFourOpBankVoiceBytes> record);

}  // namespace opalwing::synthesis
