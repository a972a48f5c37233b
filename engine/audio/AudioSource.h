#pragma once
// AudioSource: a component that plays one clip at a time through a mixer group.
// Play time is kept by the engine on real (unscaled) frame time, the same with a sound
// device as without, so "is playing" and waiting for a clip to end behave alike
// headless and with sound. A clip started in a frame advances from the next frame on.
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
 public:
  enum class State { Stopped, Playing, Paused };

  AudioSource();
  ~AudioSource() override;

  /// The clip this source plays (null: none).
  AudioClip* Clip() const { return clip_; }
  /// Changing the clip stops what is playing.
  void SetClip(AudioClip* clip);
  /// Linear volume 0..1 before the mixer group.
  float Volume() const { return volume_; }
  /// Clamped to 0..1; heard at once.
  void SetVolume(float volume);
  /// Playback speed of the next play.
  float Pitch() const { return pitch_; }
  /// Playback speed (1 = as recorded, clamped to 0.1..3); applies from the next Play.
  void SetPitch(float pitch);
  /// Does the clip start over at its end.
  bool Loop() const { return loop_; }
  /// Takes effect at the end of the current pass.
  void SetLoop(bool loop);
  /// The mixer group the source plays through (null: straight out).
  AudioMixerGroup* OutputAudioMixerGroup() const { return group_; }
  /// Routes the source; heard from the next frame.
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

  /// Starts the clip from its beginning (also when playing or paused). No clip: nothing.
  void Play();
  /// Holds the playing clip where it is.
  void Pause();
  /// Continues a paused clip; does nothing otherwise.
  void UnPause();
  /// Stops and rewinds.
  void Stop();
  /// Playing and not paused.
  bool IsPlaying() const { return state_ == State::Playing; }
  /// Held by Pause.
  bool IsPaused() const { return state_ == State::Paused; }
  /// Stopped, playing or paused.
  State GetState() const { return state_; }
  /// Seconds into the clip.
  float Time() const { return time_; }

  /// The linear gain sent to the device: volume times the mixer group chain.
  float OutputGain() const;

  /// A disabled source stops.
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void Advance(float seconds);  // called once per frame by the audio system

  AudioClip* clip_ = nullptr;
  AudioMixerGroup* group_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float playPitch_ = 1.0f;  // the pitch of the running play
  bool loop_ = false;
  State state_ = State::Stopped;
  float time_ = 0.0f;
  long long startFrame_ = -1;
  int voice_ = -1;
  float sentGain_ = -1.0f;
  bool listed_ = false;
};

}  // namespace engine
