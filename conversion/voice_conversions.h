// The handlers that turn 4-operator dumps into DX9 files. Each reports through
// OutputMessage, adds every file it wrote to written, and says how it ended.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "conversion/conversion_run.h"
#include "sysex/sysex_envelope.h"
#include "conversion/translation/translate_voice.h"
#include "platform/platform.h"

namespace opalwing {

using OutputBuffer = std::span<std::uint8_t, kOutputBufferBytes>;

// A format 3 message; additional is the block of a TX81Z combined dump, if any.
ConversionEnding ConvertSingleVoice(
    const platform::InputFile& input,
    std::span<const std::uint8_t, kFourOpSingleMessageBytes> message, OutputBuffer output,
    std::optional<AdditionalBlock> additional, WrittenFiles& written);

// Everything the read delivered, from the format 126 message on.
ConversionEnding ConvertCombinedDump(const platform::InputFile& input,
                                     std::span<const std::uint8_t> data, OutputBuffer output,
                                     WrittenFiles& written);

// A format 4 message: two DX9 banks of 20 voices each.
ConversionEnding ConvertBank(const platform::InputFile& input,
                             std::span<const std::uint8_t, kBankMessageBytes> message,
                             OutputBuffer output, WrittenFiles& written);

}  // namespace opalwing
