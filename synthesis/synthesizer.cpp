#include "synthesis/synthesizer.h"

#include <algorithm>

namespace opalwing::synthesis {

float LimitSample(float x) {
  const float size = x < 0 ? -x : x;
  if (size <= kLimiterKnee) return x;
  const float over = (size - kLimiterKnee) / (1.0f - kLimiterKnee);
  const float limited = kLimiterKnee + (1.0f - kLimiterKnee) * over / (1.0f + over);
  return x < 0 ? -limited : limited;
}

std::optional<Synthesizer> Synthesizer::Create(double sample_rate) {
  // Written so that not-a-number fails too.
  if (!(sample_rate >= kLowestSampleRate && sample_rate <= kHighestSampleRate)) return std::nullopt;
  return Synthesizer(sample_rate);
}

Synthesizer::Synthesizer(double sample_rate) : sample_rate_(sample_rate) {
  for (Lfo& lfo : lfos_) lfo.Configure(patch_.lfo, sample_rate_);
}

bool Synthesizer::LfoInUse(std::size_t slot) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [slot](const Voice& v) { return v.Sounding() && v.LfoSlot() == slot; });
}

void Synthesizer::SetPatch(const Patch& patch) {
  patch_ = patch;
  if (LfoInUse(patch_lfo_)) {
    // Its notes keep their LFO; the new patch takes one that no note follows (there
    // is always one: one slot more than notes).
    for (std::size_t slot = 0; slot < kLfoSlots; ++slot) {
      if (!LfoInUse(slot)) {
        patch_lfo_ = slot;
        break;
      }
    }
  }
  lfos_[patch_lfo_].Configure(patch.lfo, sample_rate_);
  lfo_controllers_[patch_lfo_] = patch.controllers;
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
  voices_[chosen].Start(patch_, note, velocity, sample_rate_, patch_lfo_);
  started_[chosen] = ++key_ons_;
  pedal_held_[chosen] = false;
  lfos_[patch_lfo_].KeyOn();
}

void Synthesizer::NoteOff(int note) {
  for (std::size_t i = 0; i < kPolyphony; ++i) {
    Voice& voice = voices_[i];
    if (!voice.Sounding() || voice.Released() || voice.Note() != note) continue;
    if (controllers_.sustain) {
      pedal_held_[i] = true;
    } else {
      voice.Release();
    }
  }
}

void Synthesizer::AllNotesOff() {
  for (Voice& voice : voices_) {
    if (voice.Sounding() && !voice.Released()) voice.Release();
  }
  pedal_held_.fill(false);
}

void Synthesizer::ReleasePedalHeld() {
  for (std::size_t i = 0; i < kPolyphony; ++i) {
    if (pedal_held_[i] && voices_[i].Sounding() && !voices_[i].Released()) voices_[i].Release();
  }
  pedal_held_.fill(false);
}

void Synthesizer::ControlChange(int controller, int value) {
  if (controller == kAllNotesOffController || controller == kAllSoundOffController) {
    AllNotesOff();
    return;
  }
  controllers_.TakeControl(controller, value);
  if (controller == kSustainController && !controllers_.sustain) ReleasePedalHeld();
}

void Synthesizer::PitchBend(int value) { controllers_.TakeBend(value); }

void Synthesizer::ChannelPressure(int value) { controllers_.TakePressure(value); }

bool Synthesizer::Silent() const {
  return std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Sounding(); });
}

void Synthesizer::RenderBlock() {
  std::array<Voice::LfoPoints, kLfoSlots> points{};
  for (std::size_t slot = 0; slot < kLfoSlots; ++slot) {
    if (slot != patch_lfo_ && !LfoInUse(slot)) continue;
    const ControllerDepths depths = ControllerLfoDepths(lfo_controllers_[slot], controllers_);
    points[slot][0] = lfos_[slot].Modulation(depths);
    for (std::size_t step = 1; step <= kAmplitudeSteps; ++step) {
      lfos_[slot].Advance(static_cast<int>(kAmplitudeStepSamples));
      points[slot][step] = lfos_[slot].Modulation(depths);
    }
  }
  block_.fill(0);
  for (Voice& voice : voices_) voice.Render(block_, points[voice.LfoSlot()], controllers_);
  block_read_ = 0;
}

void Synthesizer::Render(std::span<float> out) {
  for (float& sample : out) {
    if (block_read_ == kBlockSamples) RenderBlock();
    sample = LimitSample(static_cast<float>(block_[block_read_++]) * kCarrierScale);
  }
}

}  // namespace opalwing::synthesis
