#include "conversion/distinct_voices.h"

namespace opalwing {

bool DistinctVoices::HoldIfNew(FourOpBankRecord voice) { return held_.insert(FourOpBankVoiceKey(voice)).second; }

}  // namespace opalwing
