/*
 * Mixes the active voices into growing stereo float buffers whenever the owner calls Render.
 * StartVoice fills a slot and returns its index as the handle; the other voice calls change flags
 * or gain in that slot, and the next Render acts on them. Voices keep a pointer to their clip and
 * read its samples while mixing, so ReleaseClip has to come before those samples go away.
 */
#include "engine/audio/OfflineMixBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

OfflineMixBackend::OfflineMixBackend(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100), stems_(1) {}

OfflineMixBackend::Voice* OfflineMixBackend::At(int voice) {
  // Handles that are out of range or whose voice has ended give null, which turns the calls below
  // into no-ops.
  if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size()) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  return v.active ? &v : nullptr;
}

void OfflineMixBackend::SetStems(int stems, std::function<int(const AudioClip&)> stemOf) {
  // At least one stem always remains, because voices fall back to stem 0.
  stems_.resize(static_cast<std::size_t>(std::max(1, stems)));
  stemOf_ = std::move(stemOf);
}

int OfflineMixBackend::StartVoice(const AudioClip& clip, float pitch, bool loop, float gain) {
  // A refused voice does not stop the source: its play clock runs on with the handle -1.
  if (clip.Samples().empty() || clip.Frequency() <= 0) return -1;
  std::size_t slot = 0;
  while (slot < voices_.size() && voices_[slot].active) ++slot;
  if (slot == voices_.size()) voices_.emplace_back();
  Voice& v = voices_[slot];
  // Slots are reused, so the old voice's position and paused flag must be cleared.
  v = {};
  v.clip = &clip;
  // Covers both rate conversion and pitch: a 22050 Hz clip on a 44100 Hz mix at pitch 2 steps 0.5
  // * 2 = 1 clip frame per output frame.
  v.step = static_cast<double>(clip.Frequency()) / sampleRate_ * std::max(0.01f, pitch);
  v.gain = gain;
  v.loop = loop;
  v.active = true;
  v.stem = stemOf_ ? std::clamp(stemOf_(clip), 0, StemCount() - 1) : 0;
  return static_cast<int>(slot);
}

void OfflineMixBackend::SetVoiceGain(int voice, float gain) {
  if (Voice* v = At(voice)) v->gain = gain;
}
void OfflineMixBackend::PauseVoice(int voice) {
  if (Voice* v = At(voice)) v->paused = true;
}
void OfflineMixBackend::ResumeVoice(int voice) {
  if (Voice* v = At(voice)) v->paused = false;
}
void OfflineMixBackend::StopVoice(int voice) {
  if (Voice* v = At(voice)) v->active = false;
}
// The engine's clock reached the clip's end: the voice plays out what is left of it
// and frees itself, as a device would.
void OfflineMixBackend::ReleaseVoice(int voice) {
  if (Voice* v = At(voice)) v->loop = false;
}
void OfflineMixBackend::ReleaseClip(const AudioClip& clip) {
  for (Voice& v : voices_)
    if (v.active && v.clip == &clip) v.active = false;
}

int OfflineMixBackend::ActiveVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void OfflineMixBackend::Render(int frames) {
  if (frames <= 0) return;
  const std::size_t start = mix_.size();
  mix_.resize(start + static_cast<std::size_t>(frames) * 2, 0.0f);
  // Each stem is kept as long as the mix, so one index serves both; a stem added late is filled
  // with silence up to here.
  for (auto& stem : stems_) stem.resize(mix_.size(), 0.0f);
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    const std::vector<std::int16_t>& in = v.clip->Samples();
    const int channels = v.clip->Channels();
    const double length = static_cast<double>(v.clip->Frames());
    std::vector<float>& stem = stems_[static_cast<std::size_t>(v.stem)];
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop || length <= 0.0) {
          v.active = false;
          break;
        }
        v.position -= length;
      }
      // linear interpolation between neighbouring frames (the next one wraps on a loop)
      const auto i = static_cast<std::size_t>(v.position);
      const double frac = v.position - static_cast<double>(i);
      std::size_t j = i + 1;
      // Without a loop the last frame is its own neighbour, which holds its value instead of
      // reading past the end.
      if (j >= v.clip->Frames()) j = v.loop ? 0 : i;
      for (int c = 0; c < 2; ++c) {
        // A mono clip feeds its one channel to both sides.
        const int ch = channels == 1 ? 0 : c;
        const double a = in[i * channels + ch], b = in[j * channels + ch];
        // Dividing by 32768 maps 16-bit samples to -1..1: halfway between 8192 and 24576 is 16384,
        // or 0.5, and a gain of 0.5 makes it 0.25.
        const float sample = static_cast<float>((a + (b - a) * frac) / 32768.0) * v.gain;
        const std::size_t at = start + static_cast<std::size_t>(f) * 2 + static_cast<std::size_t>(c);
        stem[at] += sample;
        mix_[at] += sample;
      }
      v.position += v.step;
    }
  }
}

}  // namespace engine
