// The judgement of a TX81Z combined voice dump (a format 126 message with the header
// text and the additional block, then a format 3 message), in the order the checks are
// made, for the conversion and the player alike. The inner message is taken to run to
// the end of the bytes judged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "sysex/sysex_envelope.h"
#include "sysex/sysex_frame.h"

namespace opalwing {

enum class CombinedDumpVerdict : std::uint8_t {
  kSound,
  kTooShort,          // fewer bytes than the pair of messages holds
  kWrongHeaderText,
  kBadInnerFrame,     // the inner message's frame fails; inner says how
  kWrongInnerFormat,  // the inner message is not a format 3 voice
};

struct CombinedDumpJudgement {
  CombinedDumpVerdict verdict = CombinedDumpVerdict::kTooShort;
  FrameJudgement inner;   // judged once the header text has passed
};

constexpr CombinedDumpJudgement JudgeCombinedDump(std::span<const std::uint8_t> dump) {
  if (dump.size() < kTx81zCombinedDumpBytes) return {CombinedDumpVerdict::kTooShort, {}};
  if (!std::equal(kTx81zHeaderText.begin(), kTx81zHeaderText.end(), dump.begin() + kTx81zHeaderTextOffset)) {
    return {CombinedDumpVerdict::kWrongHeaderText, {}};
  }
  const FrameJudgement inner = JudgeSysexFrame(dump.subspan(kTx81zInnerMessageOffset));
  if (inner.verdict != FrameVerdict::kSound) return {CombinedDumpVerdict::kBadInnerFrame, inner};
  if (dump[kTx81zInnerMessageOffset + kFormatOffset] != static_cast<std::uint8_t>(SysexFormat::kFourOpSingleVoice)) {
    return {CombinedDumpVerdict::kWrongInnerFormat, inner};
  }
  return {CombinedDumpVerdict::kSound, inner};
}

}  // namespace opalwing
