#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  // Normally OnDisable has stopped it already; a source destroyed while its object was
  // inactive may still be paused.
  if (listed_ || voice_ >= 0) {
    if (Engine::Exists()) {
      AudioSystem& system = AudioSystem::Get();
      if (voice_ >= 0) system.Backend().StopVoice(voice_);
      system.Untrack(*this);
    }
  }
}

void AudioSource::SetClip(AudioClip* clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.1f, 3.0f); }

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

float AudioSource::OutputGain() const { return volume_ * (group_ ? group_->EffectiveGain() : 1.0f); }

void AudioSource::Play() {
  if (!clip_) return;
  AudioSystem& system = AudioSystem::Get();
  if (!system.EnsureLoaded(*clip_)) return;
  AudioBackend& backend = system.Backend();
  if (voice_ >= 0) backend.StopVoice(voice_);
  playPitch_ = pitch_;
  sentGain_ = OutputGain();
  voice_ = backend.StartVoice(*clip_, playPitch_, loop_, sentGain_);
  // The clock runs even when the device refused the voice, so timing never depends on it.
  state_ = State::Playing;
  time_ = 0.0f;
  startFrame_ = Time::FrameCount();
  system.Track(*this);
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (voice_ >= 0) AudioSystem::Get().Backend().PauseVoice(voice_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (voice_ >= 0) AudioSystem::Get().Backend().ResumeVoice(voice_);
}

void AudioSource::Stop() {
  if (state_ == State::Stopped && voice_ < 0 && !listed_) return;
  AudioSystem& system = AudioSystem::Get();
  if (voice_ >= 0) system.Backend().StopVoice(voice_);
  voice_ = -1;
  state_ = State::Stopped;
  time_ = 0.0f;
  system.Untrack(*this);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float seconds) {
  if (!clip_) return;
  const float length = clip_->Length();
  time_ += seconds * playPitch_;
  if (time_ < length) return;
  if (loop_ && length > 0.0f) {
    time_ = std::fmod(time_, length);
    return;
  }
  // The natural end: the device may still be playing out its buffer, so the voice is
  // released rather than halted.
  AudioSystem& system = AudioSystem::Get();
  if (voice_ >= 0) system.Backend().ReleaseVoice(voice_);
  voice_ = -1;
  state_ = State::Stopped;
  time_ = 0.0f;
  system.Untrack(*this);
}

}  // namespace engine
