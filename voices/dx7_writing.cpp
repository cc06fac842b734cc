/*
 * Puts a Dx7Voice back into record bytes, taking the layout and the choice of byte as template
 * arguments. WriteVoice goes through the operators and shared fields in the reader's arrangement,
 * and ByteOf decides for each parameter which of its two bytes goes out. Unpacking a bank voice is
 * a read through one layout followed by a write through the other, with the Dx7Voice as the common
 * form between them.
 */
#include "voices/dx7_writing.h"

#include <algorithm>

#include "voices/dx7_reading.h"

namespace opalwing::voices {
namespace {

// The byte a parameter writes: as the record it came from held it, or as its
// instrument takes it.
template <Written kWritten, int kLowest, int kHighest>
std::uint8_t ByteOf(const Parameter<kLowest, kHighest>& parameter) {
  // A fine value read as 120 gives 120 for kAsStored and 99 for kInRange. A coarse value of 33,
  // read by its low bits, gives 33 or 1. Narrowing the int loses nothing, because Parameter
  // requires its range to lie within 0 to 255.
  return kWritten == Written::kAsStored ? parameter.Stored() : static_cast<std::uint8_t>(static_cast<int>(parameter));
}

// kWritten comes first because no argument can supply it: callers name it and the remaining types
// are deduced.
template <Written kWritten, typename Series, typename Bytes>
void WriteEnvelope(const Dx7Envelope& envelope, const Series& rates, const Series& levels, Bytes bytes) {
  for (std::size_t i = 0; i < 4; ++i) {
    rates[i].Write(bytes, ByteOf<kWritten>(envelope.rates[i]));
    levels[i].Write(bytes, ByteOf<kWritten>(envelope.levels[i]));
  }
}

// The block is a view into the caller's record, so these writes land there directly and nothing
// has to be copied back.
template <typename Layout, Written kWritten>
void WriteOperator(const Dx7Operator& op, std::span<std::uint8_t, Layout::kOperatorStride> block) {
  WriteEnvelope<kWritten>(op.envelope, Layout::kEgRates, Layout::kEgLevels, block);
  Layout::kBreakPoint.Write(block, ByteOf<kWritten>(op.break_point));
  Layout::kLeftDepth.Write(block, ByteOf<kWritten>(op.left_depth));
  Layout::kRightDepth.Write(block, ByteOf<kWritten>(op.right_depth));
  Layout::kLeftCurve.Write(block, ByteOf<kWritten>(op.left_curve));
  Layout::kRightCurve.Write(block, ByteOf<kWritten>(op.right_curve));
  Layout::kRateScaling.Write(block, ByteOf<kWritten>(op.rate_scaling));
  Layout::kAmpModSensitivity.Write(block, ByteOf<kWritten>(op.amp_mod_sensitivity));
  Layout::kVelocitySensitivity.Write(block, ByteOf<kWritten>(op.velocity_sensitivity));
  Layout::kOutputLevel.Write(block, ByteOf<kWritten>(op.output_level));
  Layout::kOscillatorMode.Write(block, ByteOf<kWritten>(op.oscillator_mode));
  Layout::kCoarse.Write(block, ByteOf<kWritten>(op.coarse));
  Layout::kFine.Write(block, ByteOf<kWritten>(op.fine));
  Layout::kDetune.Write(block, ByteOf<kWritten>(op.detune));
}

template <typename Layout, Written kWritten>
void WriteVoice(const Dx7Voice& voice, std::span<std::uint8_t, Layout::kRecordBytes> record) {
  // This reversal has to match the one in ReadVoice. If only one of them changed, a voice read and
  // written again would come out with OP1 and OP6 exchanged, and likewise the pairs between them.
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    // Block 0 holds OP6.
    WriteOperator<Layout, kWritten>(voice.operators[kDx7Operators - 1 - block], OperatorBlock<Layout, std::uint8_t>(record, block));
  }
  WriteEnvelope<kWritten>(voice.pitch_envelope, Layout::kPitchEgRates, Layout::kPitchEgLevels, record);
  Layout::kAlgorithm.Write(record, ByteOf<kWritten>(voice.algorithm));
  Layout::kFeedback.Write(record, ByteOf<kWritten>(voice.feedback));
  Layout::kKeySync.Write(record, ByteOf<kWritten>(voice.key_sync));
  Layout::kLfoSpeed.Write(record, ByteOf<kWritten>(voice.lfo_speed));
  Layout::kLfoDelay.Write(record, ByteOf<kWritten>(voice.lfo_delay));
  Layout::kPitchModDepth.Write(record, ByteOf<kWritten>(voice.pitch_mod_depth));
  Layout::kAmpModDepth.Write(record, ByteOf<kWritten>(voice.amp_mod_depth));
  Layout::kLfoSync.Write(record, ByteOf<kWritten>(voice.lfo_sync));
  Layout::kLfoWave.Write(record, ByteOf<kWritten>(voice.lfo_wave));
  Layout::kPitchModSensitivity.Write(record, ByteOf<kWritten>(voice.pitch_mod_sensitivity));
  Layout::kTranspose.Write(record, ByteOf<kWritten>(voice.transpose));
  // A name byte is data like any other: in range, it is kept to seven bits.
  std::transform(voice.name.begin(), voice.name.end(), record.begin() + Layout::kNameOffset, [](std::uint8_t b) {
    // Name bytes are not Parameters, so ByteOf cannot limit them and it happens here. MIDI data
    // bytes have the top bit clear: 0xC1 goes out as 0x41 when kInRange is asked for, and stays
    // 0xC1 as stored.
    return kWritten == Written::kAsStored ? b : static_cast<std::uint8_t>(b & 0x7F);
  });
}

}  // namespace

void WriteDx7SingleVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7SingleDataBytes> record,
                         Written written) {
  // The run-time choice becomes a template argument once, here, so the code below carries no extra
  // parameter for it.
  if (written == Written::kAsStored) {
    WriteVoice<Dx7SingleLayout, Written::kAsStored>(voice, record);
  } else {
    WriteVoice<Dx7SingleLayout, Written::kInRange>(voice, record);
  }
}

// Bank records offer no choice of bytes: out-of-range values the voice was read with go back into
// the bank unchanged.
void WriteDx7BankVoice(const Dx7Voice& voice, std::span<std::uint8_t, kDx7BankVoiceBytes> record) {
  WriteVoice<Dx7BankLayout, Written::kAsStored>(voice, record);
}

void UnpackDx7BankVoice(std::span<const std::uint8_t, kDx7BankVoiceBytes> bank,
                        std::span<std::uint8_t, kDx7SingleDataBytes> single) {
  // The whole voice is read into a value of its own before the first byte of single is written. An
  // output level the bank holds as 120 arrives in the single record as 99.
  WriteDx7SingleVoice(ReadDx7BankVoice(bank), single, Written::kInRange);
}

}  // namespace opalwing::voices
