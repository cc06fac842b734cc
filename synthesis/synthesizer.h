// The engine: sixteen notes, each of the patch that was chosen when it started, and
// the LFOs their patches share, rendered as mono float samples. Nothing is allocated
// and no file or device is touched, so the same code runs in the page's audio worklet
// (WebAssembly) and natively, sample for sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "synthesis/block.h"
#include "synthesis/lfo.h"
#include "synthesis/patch.h"
#include "synthesis/voice.h"

namespace opalwing::synthesis {

inline constexpr std::size_t kPolyphony = 16;
// One carrier at full level is 1/20 of full scale (-26 dB), so that a four-note chord
// of a brass voice (four carriers at full) has room; the sum's relative levels are
// the instrument's.
inline constexpr float kCarrierScale = 1.0f / (20 << 24);
// Above this the sum is limited smoothly toward full scale, never clipped.
inline constexpr float kLimiterKnee = 0.75f;
// The sample rates the engine plays at: 48000 and 44100 Hz are the ones we offer.
inline constexpr double kLowestSampleRate = 8000;
inline constexpr double kHighestSampleRate = 384000;

// x as heard: unchanged up to the knee, then bent smoothly (same slope at the knee)
// toward full scale, which it never reaches.
float LimitSample(float x);

class Synthesizer {
 public:
  // Nothing when the engine cannot play at that rate (0, negative, not a number, or
  // outside kLowestSampleRate to kHighestSampleRate).
  static std::optional<Synthesizer> Create(double sample_rate);

  // Notes started afterwards play this patch; sounding notes keep theirs and its LFO.
  void SetPatch(const Patch& patch);
  void NoteOn(int note, int velocity);
  void NoteOff(int note);
  // Every note released, the ones the pedal holds too.
  void AllNotesOff();
  // A control change as MIDI sends it (controller and value 0-127): the wheel (1), the
  // breath (2), the sustain pedal (64) and all notes off (120, 123); others do nothing.
  void ControlChange(int controller, int value);
  // The 14-bit pitch bend 0-16383 (8192 at rest) and the channel pressure 0-127.
  void PitchBend(int value);
  void ChannelPressure(int value);
  // Fills out with the next samples, whatever its size: the result does not depend on
  // how the samples are asked for.
  void Render(std::span<float> out);
  // True when no note sounds any more.
  bool Silent() const;

 private:
  // One LFO more than notes: the chosen patch's, and one for each note of another.
  static constexpr std::size_t kLfoSlots = kPolyphony + 1;

  explicit Synthesizer(double sample_rate);
  bool LfoInUse(std::size_t slot) const;
  void RenderBlock();
  void ReleasePedalHeld();

  double sample_rate_;
  Patch patch_{};
  std::array<Lfo, kLfoSlots> lfos_{};
  std::size_t patch_lfo_ = 0;                          // the chosen patch's LFO
  std::array<ControllerPatch, kLfoSlots> lfo_controllers_{};   // each LFO's patch's reach
  ControllerState controllers_{};
  std::array<Voice, kPolyphony> voices_{};
  std::array<bool, kPolyphony> pedal_held_{};          // keys let go while the pedal is down
  std::array<std::uint64_t, kPolyphony> started_{};   // key-on order, to steal the oldest
  std::uint64_t key_ons_ = 0;
  std::array<std::int64_t, kBlockSamples> block_{};
  std::size_t block_read_ = kBlockSamples;             // samples of block_ already given
};

}  // namespace opalwing::synthesis
