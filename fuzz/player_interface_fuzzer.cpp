// Drives the voice player's C interface (web/player/player_abi.cpp, built natively) as
// a page could: any dump in its area, then any calls in any order with any arguments,
// sample rates of 0, negative, not a number or infinite among them. Aborts when a
// call reads outside what it may, or a sample is not a number or beyond full scale.
// The readers behind it see only the input's bytes: they are first given a heap copy of
// exactly the input's length, and the area's bytes behind the dump are poisoned, so
// that AddressSanitizer reports the first byte read too far.
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/asan_interface.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <span>

#include "synthesis/voice_dump.h"

extern "C" {
std::uint8_t* opalwing_dump_area();
std::size_t opalwing_dump_area_bytes();
std::size_t opalwing_voice_count(std::size_t length);
const std::uint8_t* opalwing_voice_name(std::size_t length, std::size_t index);
std::size_t opalwing_find_dumps(std::size_t length);
const std::uint32_t* opalwing_dump_table();
int opalwing_read_midi_file(std::size_t length);
std::uint8_t opalwing_dump_notes(std::size_t length);
const char* opalwing_dump_note_text(std::uint8_t note);
bool opalwing_start(double sample_rate);
bool opalwing_choose_voice(std::size_t length, std::size_t index);
void opalwing_note_on(int note, int velocity);
void opalwing_note_off(int note);
void opalwing_all_notes_off();
bool opalwing_silent();
const float* opalwing_render(std::size_t frames);
void opalwing_control_change(int controller, int value);
void opalwing_pitch_bend(int value);
void opalwing_channel_pressure(int value);
const double* opalwing_draw_voice(std::size_t length, std::size_t index, int note, int velocity);
std::size_t opalwing_drawing_voice_numbers();
std::size_t opalwing_drawing_operator_numbers();
int opalwing_converted_operator(int algorithm, int op);
}

namespace {

constexpr int kMostCalls = 48;
constexpr std::size_t kMostFramesRendered = 24000;   // half a second an input

void Fail(const char* what) {
  std::fprintf(stderr, "player interface: %s\n", what);
  std::abort();
}

double SomeRate(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -48000;
    case 3: return 0;
    case 4: return 44100;
    case 5: return 48000;
    case 6: return in.ConsumeFloatingPointInRange<double>(1, 400000);
    default: return in.ConsumeFloatingPoint<double>();
  }
}

// Every voice and name of the dump in bytes, read as the player reads them.
void ReadEveryVoice(std::span<const std::uint8_t> bytes) {
  const opalwing::synthesis::VoiceDump dump = opalwing::synthesis::FindDumpVoices(bytes);
  if (dump.VoiceCount() > 32) Fail("more than 32 voices");
  for (std::size_t v = 0; v < dump.VoiceCount(); ++v) {
    if (!opalwing::synthesis::ReadDumpVoice(dump, v)) Fail("a counted voice that cannot be read");
    const auto name = opalwing::synthesis::DumpVoiceName(dump, v);
    if (name.data() < bytes.data() || name.data() + name.size() > bytes.data() + bytes.size()) {
      Fail("a name outside the dump");
    }
  }
}

// A heap copy of exactly size bytes: one byte further is outside it.
void ReadExactCopy(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
  std::memcpy(copy.get(), data, size);
  ReadEveryVoice(std::span<const std::uint8_t>(copy.get(), size));
}

// A drawing's figures are numbers in their ranges: times from key on, levels at most
// full, no more breakpoints than there is room for.
void CheckDrawing(const double* numbers, std::size_t length) {
  if (numbers == nullptr) return;
  if (opalwing_voice_count(length) == 0) Fail("a drawing of no voice");
  const std::size_t voice = opalwing_drawing_voice_numbers();
  const std::size_t per_operator = opalwing_drawing_operator_numbers();
  if (numbers[0] < 1 || numbers[0] > 6) Fail("a drawing's operator count");
  for (std::size_t k = 0; k < static_cast<std::size_t>(numbers[0]); ++k) {
    const double* op = numbers + voice + k * per_operator;
    const std::size_t points = static_cast<std::size_t>(op[3]);
    if (points < 2 || 5 + 2 * points > per_operator || op[4] >= op[3]) Fail("a drawing's breakpoints");
    for (std::size_t p = 0; p < points; ++p) {
      const double seconds = op[5 + 2 * p];
      const double decibels = op[6 + 2 * p];
      if (!(seconds >= 0 && seconds < 60) || !(decibels <= 0 && decibels >= -96)) Fail("a breakpoint out of range");
      if (p > 0 && seconds < op[3 + 2 * p]) Fail("breakpoints out of time order");
    }
  }
}

}  // namespace

// The calls that ask what the dump holds, each answer checked against its bytes.
void AskOfDump(int call, FuzzedDataProvider& in, std::size_t length, std::size_t index) {
  const std::size_t area = opalwing_dump_area_bytes();
  switch (call) {
    case 0:
      if (opalwing_voice_count(length) > 32) Fail("more than 32 voices");
      break;
    case 1:
      if (const std::uint8_t* name = opalwing_voice_name(length, index)) {
        if (name < opalwing_dump_area() || name + 10 > opalwing_dump_area() + area) Fail("a name outside the dump");
        if (index >= opalwing_voice_count(length)) Fail("a name past the voices");
      }
      break;
    case 2:
      opalwing_choose_voice(length, index);
      break;
    case 8:
      if (opalwing_dump_note_text(in.ConsumeIntegral<std::uint8_t>()) == nullptr) Fail("no note text");
      opalwing_dump_notes(length);
      break;
    case 9: {
      const std::size_t dumps = opalwing_find_dumps(length);
      if (dumps > 1024) Fail("more than 1024 dumps");
      for (std::size_t d = 0; d < dumps; ++d) {
        if (std::size_t{opalwing_dump_table()[2 * d]} + opalwing_dump_table()[2 * d + 1] > std::min(length, area)) {
          Fail("a dump past the bytes");
        }
      }
      if (opalwing_read_midi_file(length) > static_cast<int>(std::min(length, area))) Fail("more SysEx than the file");
      break;
    }
    case 12:
      CheckDrawing(opalwing_draw_voice(length, index, in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()), length);
      break;
    case 13:
      if (opalwing_converted_operator(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()) > 5) {
        Fail("a converted operator past OP6");
      }
      break;
    default:
      break;
  }
}

// The calls that play: notes, the controllers and rendering, whose samples stay within
// full scale.
void Play(int call, FuzzedDataProvider& in, std::size_t& rendered) {
  switch (call) {
    case 3:
      opalwing_note_on(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
      break;
    case 4:
      opalwing_note_off(in.ConsumeIntegral<int>());
      break;
    case 5:
      opalwing_all_notes_off();
      break;
    case 6: {
      const auto frames = in.ConsumeIntegralInRange<std::size_t>(0, 5000);
      if (rendered + frames > kMostFramesRendered) break;
      rendered += frames;
      const float* samples = opalwing_render(frames);
      for (std::size_t i = 0; i < std::min<std::size_t>(frames, 1024); ++i) {
        if (!std::isfinite(samples[i]) || std::fabs(samples[i]) > 1.0f) Fail("a sample beyond full scale");
      }
      break;
    }
    case 7:
      opalwing_start(SomeRate(in));
      break;
    case 10:
      // The controllers, with any values: the wheel, breath and pedal among others.
      opalwing_control_change(in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 127) : in.ConsumeIntegral<int>(),
                              in.ConsumeIntegral<int>());
      break;
    case 11:
      if (in.ConsumeBool()) {
        opalwing_pitch_bend(in.ConsumeIntegral<int>());
      } else {
        opalwing_channel_pressure(in.ConsumeIntegral<int>());
      }
      break;
    default:
      opalwing_silent();
      break;
  }
}

constexpr bool AsksOfDump(int call) {
  return call == 0 || call == 1 || call == 2 || call == 8 || call == 9 || call == 12 || call == 13;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadExactCopy(data, size);
  FuzzedDataProvider in(data, size);
  const std::size_t area = opalwing_dump_area_bytes();
  // The dump is the front of the input, so that the seeds' dumps are dumps here too;
  // the calls come from its end. A length past the area is asked for as it is (the
  // interface refuses it); any other is the dump's own, whose bytes lie in the area.
  const std::size_t asked = in.ConsumeIntegralInRange<std::size_t>(0, area + 16);
  const std::size_t copied = std::min({asked, area, in.remaining_bytes()});
  const std::size_t length = asked > area ? asked : copied;
  ASAN_UNPOISON_MEMORY_REGION(opalwing_dump_area(), area);
  std::memcpy(opalwing_dump_area(), data, copied);
  ASAN_POISON_MEMORY_REGION(opalwing_dump_area() + copied, area - copied);
  in.ConsumeBytes<std::uint8_t>(copied);
  opalwing_start(SomeRate(in));
  std::size_t rendered = 0;
  for (int call = 0; call < kMostCalls && in.remaining_bytes() > 0; ++call) {
    const std::size_t index = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    const int which = in.ConsumeIntegralInRange(0, 13);
    if (AsksOfDump(which)) {
      AskOfDump(which, in, length, index);
    } else {
      Play(which, in, rendered);
    }
  }
  return 0;
}
