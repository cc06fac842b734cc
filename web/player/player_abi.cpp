// The engine as a standalone WebAssembly module with a plain C interface, for the
// page's audio worklet (and for the page itself, which asks it what a dump holds).
// The caller writes a dump's bytes into DumpArea(), then asks for its voices; the
// chosen voice is read from those bytes, so whatever the listing accepts plays.
// Nothing here allocates: the engine, the dump and the samples live in static storage.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively only for the fuzzer, which calls these functions as the page does.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "conversion/translation/translation_tables.h"
#include "synthesis/voice_dump.h"
#include "synthesis/synthesizer.h"
#include "synthesis/voice_drawing.h"
#include "sysex/dump_scan.h"
#include "sysex/dx7_single_voice.h"
#include "sysex/midi_file.h"
#include "voices/dx7_writing.h"
#include "sysex/sysex_envelope.h"

namespace {

using opalwing::synthesis::VoiceDump;
using opalwing::synthesis::Synthesizer;

// As many bytes as the scan of a file takes: the page lists every dump of a file.
constexpr std::size_t kDumpAreaBytes = opalwing::kMostScannedBytes;
// More than one render quantum of an audio worklet (128 frames); the page asks.
constexpr std::size_t kMostFramesARender = 1024;

std::uint8_t dump_area[kDumpAreaBytes];
// A MIDI file's SysEx, read from the dump area: never longer than the file.
std::uint8_t sysex_area[kDumpAreaBytes];
std::uint8_t single_voice_message[opalwing::kDx7SingleMessageBytes];
float samples[kMostFramesARender];
std::optional<Synthesizer> synthesizer;

VoiceDump DumpOfLength(std::size_t length) {
  if (length > kDumpAreaBytes) return VoiceDump{.problem = opalwing::synthesis::DumpProblem::kTooShort, .data = {}, .additional = {}};
  return opalwing::synthesis::FindDumpVoices(std::span<const std::uint8_t>(dump_area, length));
}

// A voice's drawing as numbers: the voice's, then each operator's, as
// opalwing_draw_voice says.
constexpr std::size_t kDrawingVoiceNumbers = 6 + opalwing::synthesis::kMaxOperators;
constexpr std::size_t kDrawingOperatorNumbers = 5 + 2 * opalwing::synthesis::kMostBreakpoints;
double drawing_numbers[kDrawingVoiceNumbers + opalwing::synthesis::kMaxOperators * kDrawingOperatorNumbers];

void PutDrawing(const opalwing::synthesis::VoiceDrawing& drawing) {
  double* at = drawing_numbers;
  const auto& algorithm = drawing.algorithm;
  for (const double number : {static_cast<double>(drawing.operator_count), static_cast<double>(drawing.algorithm_number),
                              static_cast<double>(drawing.feedback), static_cast<double>(algorithm.carriers),
                              static_cast<double>(algorithm.feedback_from), static_cast<double>(algorithm.feedback_into)}) {
    *at++ = number;
  }
  for (const auto& mask : algorithm.modulators) *at++ = static_cast<double>(mask);
  for (const auto& op : drawing.operators) {
    *at++ = op.fixed_frequency ? 1 : 0;
    *at++ = op.frequency;
    *at++ = op.output_level;
    *at++ = static_cast<double>(op.point_count);
    *at++ = static_cast<double>(op.key_off_point);
    for (const auto& point : op.points) {
      *at++ = point.seconds;
      *at++ = point.decibels;
    }
  }
}

// Where each dump the scan found starts, and its length, two numbers a dump.
std::uint32_t dump_table[2 * opalwing::kMostDumpsAFile];

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* opalwing_dump_area() { return dump_area; }
EMSCRIPTEN_KEEPALIVE std::size_t opalwing_dump_area_bytes() { return kDumpAreaBytes; }
EMSCRIPTEN_KEEPALIVE std::size_t opalwing_most_frames_a_render() { return kMostFramesARender; }

// The voice dumps the scan finds in the first length bytes of the dump area (a file
// of several), at most kMostDumpsAFile: how many, each one's start and length put in
// the dump table. The page takes each by those and asks for its voices as for a file
// of it alone.
EMSCRIPTEN_KEEPALIVE std::size_t opalwing_find_dumps(std::size_t length) {
  if (length > kDumpAreaBytes) return 0;
  std::size_t count = 0;
  opalwing::ForEachDump(std::span<const std::uint8_t>(dump_area, length),
                        [&](const opalwing::FoundDump& dump, std::size_t) {
                          dump_table[2 * count] = static_cast<std::uint32_t>(dump.offset);
                          dump_table[2 * count + 1] = static_cast<std::uint32_t>(dump.bytes.size());
                          ++count;
                        });
  return count;
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* opalwing_dump_table() { return dump_table; }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* opalwing_sysex_area() { return sysex_area; }
// The SysEx of the Standard MIDI File in the first length bytes of the dump area,
// written to the SysEx area: its length, or -1 when they are no MIDI file.
EMSCRIPTEN_KEEPALIVE int opalwing_read_midi_file(std::size_t length) {
  if (length > kDumpAreaBytes) return -1;
  const std::span<const std::uint8_t> file(dump_area, length);
  if (!opalwing::IsStandardMidiFile(file)) return -1;
  return static_cast<int>(opalwing::ReadMidiFileSysex(file, sysex_area).sysex_bytes);
}

// The voices in the first length bytes of the dump area: 1, or up to 32 of a bank, or
// 0 when they are no DX7-format dump.
EMSCRIPTEN_KEEPALIVE std::size_t opalwing_voice_count(std::size_t length) {
  return DumpOfLength(length).VoiceCount();
}

// What was wrong with the dump there, though its voices play: DumpNote bits.
EMSCRIPTEN_KEEPALIVE std::uint8_t opalwing_dump_notes(std::size_t length) {
  const VoiceDump dump = DumpOfLength(length);
  return dump.VoiceCount() > 0 ? dump.notes : 0;
}

// The sentence for one DumpNote bit, NUL-terminated.
EMSCRIPTEN_KEEPALIVE const char* opalwing_dump_note_text(std::uint8_t note) {
  return opalwing::synthesis::DescribeDumpNote(static_cast<opalwing::synthesis::DumpNote>(note));
}

// The 10-byte name field of a voice there, or null past the voices.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* opalwing_voice_name(std::size_t length, std::size_t index) {
  const VoiceDump dump = DumpOfLength(length);
  if (index >= dump.VoiceCount()) return nullptr;
  return opalwing::synthesis::DumpVoiceName(dump, index).data();
}

// One voice of the DX7-format dump there as a single-voice message (163 bytes), for an
// instrument's edit buffer: a bank's voice unpacked from its record. Null past the
// voices, and for a 4-operator dump.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* opalwing_single_voice_message(std::size_t length, std::size_t index) {
  const VoiceDump dump = DumpOfLength(length);
  if (index >= dump.VoiceCount() || dump.FourOperator()) return nullptr;
  const auto record = std::span(single_voice_message).subspan<opalwing::kSysexHeaderBytes, opalwing::kDx7SingleDataBytes>();
  if (dump.Bank()) {
    opalwing::voices::UnpackDx7BankVoice(
        dump.data.subspan(index * opalwing::kDx7BankVoiceBytes).first<opalwing::kDx7BankVoiceBytes>(), record);
  } else {
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = dump.data[i] & 0x7F;
  }
  opalwing::FrameDx7SingleMessage(single_voice_message);
  return single_voice_message;
}

// What a drawing of voice index of the dump there shows, as note plays at velocity, or
// null past the voices. kDrawingVoiceNumbers numbers first: the operator count, the
// algorithm's number, feedback 0-7, the carriers, feedback from and into (operator
// numbers), then each of six operators' modulators (masks, bit k for operator k + 1).
// Then for each of six operators kDrawingOperatorNumbers: fixed (1) or a ratio (0), the
// frequency (Hz or the ratio), output level, how many breakpoints, which is the key
// off, then each breakpoint's seconds from key on and level in dB (0 = full).
EMSCRIPTEN_KEEPALIVE const double* opalwing_draw_voice(std::size_t length, std::size_t index, int note, int velocity) {
  const std::optional<opalwing::synthesis::Patch> patch =
      opalwing::synthesis::ReadDumpVoice(DumpOfLength(length), index);
  if (!patch) return nullptr;
  PutDrawing(opalwing::synthesis::DrawVoice(*patch, note, velocity));
  return drawing_numbers;
}
// Which DX7 operator (0 = OP1) the conversion writes 4-operator operator op (0 = OP1)
// of a voice of that algorithm (1-8) into, so that a drawing sets each beside the
// other; -1 for no such operator or algorithm.
EMSCRIPTEN_KEEPALIVE int opalwing_converted_operator(int algorithm, int op) {
  if (algorithm < 1 || algorithm > 8 || op < 0 || op > 3) return -1;
  const auto& order = opalwing::kOperatorOrderTable[static_cast<std::size_t>(algorithm - 1)];
  for (std::size_t block = 0; block < order.size(); ++block) {
    if (opalwing::voices::OperatorOfStorage(order[block]) == static_cast<std::size_t>(op)) {
      return static_cast<int>(opalwing::kDx7Operators - 1 - block);
    }
  }
  return -1;
}
EMSCRIPTEN_KEEPALIVE std::size_t opalwing_drawing_voice_numbers() { return kDrawingVoiceNumbers; }
EMSCRIPTEN_KEEPALIVE std::size_t opalwing_drawing_operator_numbers() { return kDrawingOperatorNumbers; }

// A fresh engine at the output's rate, silent, with no voice. False (and no engine)
// when the engine cannot play at that rate.
EMSCRIPTEN_KEEPALIVE bool opalwing_start(double sample_rate) {
  synthesizer = Synthesizer::Create(sample_rate);
  return synthesizer.has_value();
}

// Notes started from now on play that voice. False when there is no such voice.
EMSCRIPTEN_KEEPALIVE bool opalwing_choose_voice(std::size_t length, std::size_t index) {
  const std::optional<opalwing::synthesis::Patch> patch =
      opalwing::synthesis::ReadDumpVoice(DumpOfLength(length), index);
  if (!synthesizer || !patch) return false;
  synthesizer->SetPatch(*patch);
  return true;
}

EMSCRIPTEN_KEEPALIVE void opalwing_note_on(int note, int velocity) {
  if (synthesizer) synthesizer->NoteOn(note, velocity);
}
EMSCRIPTEN_KEEPALIVE void opalwing_note_off(int note) {
  if (synthesizer) synthesizer->NoteOff(note);
}
EMSCRIPTEN_KEEPALIVE void opalwing_all_notes_off() {
  if (synthesizer) synthesizer->AllNotesOff();
}
// The keyboard's controllers as MIDI sends them: a control change (controller and
// value 0-127), the 14-bit pitch bend (0-16383, 8192 at rest), the channel pressure.
EMSCRIPTEN_KEEPALIVE void opalwing_control_change(int controller, int value) {
  if (synthesizer) synthesizer->ControlChange(controller, value);
}
EMSCRIPTEN_KEEPALIVE void opalwing_pitch_bend(int value) {
  if (synthesizer) synthesizer->PitchBend(value);
}
EMSCRIPTEN_KEEPALIVE void opalwing_channel_pressure(int value) {
  if (synthesizer) synthesizer->ChannelPressure(value);
}
EMSCRIPTEN_KEEPALIVE bool opalwing_silent() { return !synthesizer || synthesizer->Silent(); }

// The next frames (at most kMostFramesARender), mono, in the returned buffer.
EMSCRIPTEN_KEEPALIVE const float* opalwing_render(std::size_t frames) {
  const std::size_t count = frames < kMostFramesARender ? frames : kMostFramesARender;
  if (synthesizer) {
    synthesizer->Render(std::span<float>(samples, count));
  } else {
    for (std::size_t i = 0; i < count; ++i) samples[i] = 0.0f;
  }
  return samples;
}

}  // extern "C"
