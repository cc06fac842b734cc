// The line opalwing-cli prints for a voice whose DX9 voice does not keep all of it.
#pragma once

#include <string>

#include "conversion/conversion_run.h"

namespace opalwing {

// "Changes to voice 13 'Silk Cello': pitch envelope ... became flat; OP1: ...", ended
// by CR LF as the run's messages are; empty when the list is.
std::string FormatVoiceChangeLine(const VoiceChangeList& list);

}  // namespace opalwing
