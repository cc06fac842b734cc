// The line opalwing-cli prints for a voice whose DX9 voice does not keep all of it.
#pragma once

#include "conversion/conversion_run.h"
#include "reporting/message_text.h"

namespace opalwing {

// "Changes to voice 13 'Silk Cello': pitch envelope ... became flat; OP1: ...", ended
// by CR LF as the run's messages are, the voice's name its outside part; empty when the
// list is.
MessageText FormatVoiceChangeLine(const VoiceChangeList& list);

}  // namespace opalwing
