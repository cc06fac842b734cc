// The engine: sixteen notes of one patch, an LFO shared by them, rendered as mono
// float samples. Nothing is allocated and no file or device is touched, so the same
// code runs in the page's audio worklet (WebAssembly) and natively, sample for sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "synthesis/lfo.h"
#include "synthesis/patch.h"
#include "synthesis/voice.h"

namespace opalwing::synthesis {

inline constexpr std::size_t kPolyphony = 16;
// Pitch, LFO and amplitude modulation change once a block of this many samples.
inline constexpr std::size_t kBlockSamples = 64;
// One carrier at full level is 1/8 of full scale, so that the six carriers of one
// note never exceed it.
inline constexpr float kCarrierScale = 1.0f / (8 << 24);

class Synthesizer {
 public:
  // 48000 and 44100 Hz are the rates we offer; any rate above 8000 Hz works.
  explicit Synthesizer(double sample_rate);
  // Notes started afterwards play this patch; sounding notes keep theirs.
  void SetPatch(const Patch& patch);
  void NoteOn(int note, int velocity);
  void NoteOff(int note);
  void AllNotesOff();
  // Fills out with the next samples, whatever its size: the result does not depend on
  // how the samples are asked for.
  void Render(std::span<float> out);
  // True when no note sounds any more.
  bool Silent() const;

 private:
  void RenderBlock();

  double sample_rate_;
  Patch patch_{};
  Lfo lfo_;
  std::array<Voice, kPolyphony> voices_{};
  std::array<std::uint64_t, kPolyphony> started_{};   // key-on order, to steal the oldest
  std::uint64_t key_ons_ = 0;
  std::array<std::int32_t, kBlockSamples> block_{};
  std::size_t block_read_ = kBlockSamples;             // samples of block_ already given
};

}  // namespace opalwing::synthesis
