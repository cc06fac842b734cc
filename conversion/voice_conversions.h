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

// Where a handler's work goes: the buffer its messages are built in, the list of the
// files it wrote, what the run was asked, and the change lists when asked for them.
struct RunOutputs {
  OutputBuffer buffer;
  WrittenFiles& written;
  const ConversionOptions& options;
  VoiceChangeLists& voice_changes;
  // The dump's position in its file when every dump is converted (the outputs are named
  // after it); 0 in the run as it always is.
  std::size_t dump_position = 0;
};

// One dump's envelope check, its format's message and its handler, as the run does
// for the first message of a file.
ConversionEnding DispatchDump(const platform::InputFile& input, std::span<const std::uint8_t> data,
                              const RunOutputs& outputs);

// Every voice dump found in data (a Standard MIDI File's SysEx included), each
// dispatched with its outputs named after its position, then a summary of the file.
ConversionEnding ConvertEveryDump(const platform::InputFile& input, std::span<const std::uint8_t> data,
                                  const RunOutputs& outputs, ConversionResult& result);

// A format 3 message; additional is the block of a TX81Z combined dump, if any.
ConversionEnding ConvertSingleVoice(
    const platform::InputFile& input,
    std::span<const std::uint8_t, kFourOpSingleMessageBytes> message,
    std::optional<AdditionalBlock> additional, const RunOutputs& outputs);

// Everything the read delivered, from the format 126 message on.
ConversionEnding ConvertCombinedDump(const platform::InputFile& input,
                                     std::span<const std::uint8_t> data, const RunOutputs& outputs);

// A format 4 message: two DX9 banks of 20 voices each (and, if asked, a 32-voice DX7
// bank).
ConversionEnding ConvertBank(const platform::InputFile& input,
                             std::span<const std::uint8_t, kBankMessageBytes> message,
                             const RunOutputs& outputs);

}  // namespace opalwing
