// The voices a batch has put into its DX7 cartridges, each held once whatever its
// name, so that a later cartridge of the batch (or a later place in the same bank)
// can leave out a voice already in one. Made by whoever runs the batch, lent to each
// file's run through ConversionOptions.
#pragma once

#include <set>

#include "conversion/translation/translate_voice.h"
#include "sysex/voice_key.h"

namespace opalwing {

class DistinctVoices {
 public:
  // Whether the voice is new to the set; it is held from now on either way.
  bool HoldIfNew(FourOpBankRecord voice);

 private:
  // Ordered rather than hashed: the keys' own comparison is all it needs, and a
  // library of a thousand banks is some 32768 look-ups of 118 bytes.
  std::set<FourOpVoiceKey> held_;
};

}  // namespace opalwing
