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

}  // namespace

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
    switch (in.ConsumeIntegralInRange(0, 10)) {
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
      default:
        opalwing_silent();
        break;
    }
  }
  return 0;
}
