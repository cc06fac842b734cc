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
  // Ordered rather than hashed: a batch holds a few thousand voices at most, and the
  // order needs nothing but the keys' own comparison.
  std::set<FourOpVoiceKey> held_;
};

}  // namespace opalwing
