#include "synthesis/synthesizer.h"

#include <algorithm>

#include "synthesis/modulation_sensitivity.h"

namespace opalwing::synthesis {

Synthesizer::Synthesizer(double sample_rate) : sample_rate_(sample_rate) {
  lfo_.Configure(patch_.lfo, sample_rate_);
}

void Synthesizer::SetPatch(const Patch& patch) {
  patch_ = patch;
  lfo_.Configure(patch.lfo, sample_rate_);
}

void Synthesizer::NoteOn(int note, int velocity) {
  note = std::clamp(note, 0, 127);
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < kPolyphony; ++i) {
    if (!voices_[i].Sounding()) {
      chosen = i;
      break;
    }
    if (started_[i] < started_[chosen]) chosen = i;
  }
  voices_[chosen].Start(patch_, note, velocity, sample_rate_);
  started_[chosen] = ++key_ons_;
  lfo_.KeyOn();
}

void Synthesizer::NoteOff(int note) {
  for (Voice& voice : voices_) {
    if (voice.Sounding() && !voice.Released() && voice.Note() == note) voice.Release();
  }
}

void Synthesizer::AllNotesOff() {
  for (Voice& voice : voices_) {
    if (voice.Sounding() && !voice.Released()) voice.Release();
  }
}

bool Synthesizer::Silent() const {
  return std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Sounding(); });
}

void Synthesizer::RenderBlock() {
  lfo_.Advance(static_cast<int>(kBlockSamples));
  const LfoPatch& lfo = patch_.lfo;
  BlockModulation modulation;
  modulation.pitch_octaves = lfo_.Value() * lfo_.Fade() * lfo.pitch_depth / 99.0 *
                             kPitchSensitivityOctaves[lfo.pitch_sensitivity];
  // Amplitude modulation only ever takes level away: 0 at the wave's top, the full
  // share at its bottom.
  modulation.amp_share = (1.0 - lfo_.Value()) / 2.0 * lfo_.Fade() * lfo.amp_depth / 99.0;
  block_.fill(0);
  for (Voice& voice : voices_) voice.Render(block_, modulation);
  block_read_ = 0;
}

void Synthesizer::Render(std::span<float> out) {
  for (float& sample : out) {
    if (block_read_ == kBlockSamples) RenderBlock();
    sample = static_cast<float>(block_[block_read_++]) * kCarrierScale;
  }
}

}  // namespace opalwing::synthesis
