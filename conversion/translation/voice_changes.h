// What the DX9 voice the conversion writes does not keep of a 4-operator voice, or
// keeps only approximately: a short list, operator by operator.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/translation/translate_voice.h"

namespace opalwing {

struct VoiceChange {
  int op = 0;        // OP1-OP4 as the instrument numbers them; 0 = the whole voice
  std::string text;  // "waveform W3 became a sine"
  friend bool operator==(const VoiceChange&, const VoiceChange&) = default;
};

// The whole voice's entries first, then OP1 to OP4, each operator's in a fixed order.
using VoiceChanges = std::vector<VoiceChange>;

// Each list is made by translating the voice as the conversion does and setting what
// was written beside what was read. We chose to list:
// - a TX81Z waveform other than W1, which became a sine;
// - a TX81Z fixed frequency, which became the ratio the DX9 got;
// - a ratio the DX7 scale moved by more than a cent;
// - an envelope whose values lie between the ends of their scales (a rate of 0 or the
//   top, a decay 1 level of 0 or 15, mean the same on both instruments);
// - level scaling other than 0, which became the DX7's right-side curve;
// - velocity sensitivity, EG bias sensitivity, EG shift, reverb rate, a pitch envelope
//   and LFO sync, where they are not at their neutral value.
// Output level, rate scaling and detune are mapped onto the DX7's own scales and are
// not listed; the play settings (bend range, portamento, wheel and breath ranges) are
// not voice data on a DX9; the DX9 name of a voice is in the patch text.
VoiceChanges DescribeSingleVoiceChanges(FourOpSingleRecord source,
                                        std::optional<AdditionalBlock> additional);
VoiceChanges DescribeBankVoiceChanges(FourOpBankRecord source);

// "OP2: waveform W3 became a sine"; a whole-voice entry is its text alone.
std::string FormatVoiceChange(const VoiceChange& change);

}  // namespace opalwing
