// The translation by sound: a 4-operator voice becomes the DX7 voice that sounds
// closest to it. Each value is carried over through what it means on the 4-operator
// instrument (a time, a level, a frequency, a depth), asked of synthesis/'s laws, into
// the DX7 value that means the same, asked of the same laws. What the DX7 cannot keep
// is listed, with how far it is off.
#pragma once

#include <optional>

#include "conversion/translation/translate_voice.h"
#include "conversion/translation/voice_changes.h"
#include "voices/dx7_voice.h"
#include "voices/four_operator_voice.h"

namespace opalwing {

struct SoundTranslation {
  voices::Dx7Voice voice;
  VoiceChanges changes;   // what could not be kept, and by how much
};

// The voice keeps its own name. We chose:
// - the algorithm's wiring as the DX9 translation wires it (the 4 operators in DX7
//   OP3-OP6), OP1 and OP2 silent;
// - envelopes by time at notes 36-96: the rate scaling and rates whose attack times
//   and fall speeds lie nearest (in ratio) across them, the levels nearest in dB;
// - levels by dB: velocity sensitivity nearest the 4-operator curve, the right-hand
//   level scaling curve, break point and depth nearest across notes 36-96, the output
//   level nearest over notes and velocities, a modulator's and feedback's level
//   corrected by the two families' difference of modulation index;
// - frequencies by cents: the DX7 ratio (coarse, fine, detune) nearest the ratio the
//   chip plays, averaged over notes 36-96; a fixed frequency to the DX7's fixed mode,
//   which reaches 9772 Hz at most;
// - LFO speed by Hz, delay by the time to full depth, vibrato by cents, tremolo by dB,
//   the wave and sync as they are; a DX21 pitch envelope as the player plays it;
// - a TX81Z wave other than W1 kept as a sine (the change list names the harmonics
//   that go missing).
//
// For a DX9 the same within what it holds: its four operators and eight algorithms, no
// velocity sensitivity, no pitch envelope, no fixed frequencies (the ratio that plays
// the fixed one at middle C, listed), no LFO sync, and the level scaling the DX9 data
// is written with (the right-hand falling exponential curve from C1: only its depth
// is fitted); the voice is named as the DX9 translation names it.
enum class SoundTarget { kDx7, kDx9 };
SoundTranslation TranslateBySound(const voices::FourOperatorVoice& voice, SoundTarget target = SoundTarget::kDx7);

// The same from a record into a record, every byte of target written; a DX9 voice is
// named after name_number as the DX9 translation names it.
void TranslateBankVoiceBySound(FourOpBankRecord source, Dx7BankRecord target);
void TranslateSingleVoiceBySound(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                                 Dx7SingleRecord target);
void TranslateBankVoiceForDx9(FourOpBankRecord source, unsigned name_number, Dx7BankRecord target);
void TranslateSingleVoiceForDx9(FourOpSingleRecord source, std::optional<AdditionalBlock> additional,
                                Dx7SingleRecord target);

}  // namespace opalwing
