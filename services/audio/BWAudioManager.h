#pragma once
// BWAudioManager: the game's one audio service. A persistent component made by Init
// before the first scene, whose state is all static: two music channels for seamless
// track changes, a growing pool of sound-effect sources, the persisted music and sound
// switches (they only move the mixer groups between 0 dB and -80 dB, so muted music
// keeps its place), sound banks by name, per-clip repeat limiting, fades, and pause /
// resume / stop of everything. Main thread only. Every operation that needs the
// manager runs Init first when it has not run yet.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routines.h"
#include "foundation/ObservablePrefBool.h"
#include "services/audio/BWAudioBank.h"
#include "services/audio/BWAudioExtensions.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace Brindlewick {

/// A paused source and the volume it returns to on resume.
struct PausedAudio {
  engine::AudioSource* audioSource = nullptr;
  float startVolume = 1.0f;
};

class BWAudioManager : public engine::Component {
 public:
  enum class FadeTypes : std::int32_t { FadeOutFadeIn = 0, CrossFade = 1 };

  static constexpr float MUTE_VOLUME = -80.0f;
  static constexpr float PLAYING_VOLUME = 0.0f;
  static constexpr const char* MUSIC_SAVE_KEY = "BW_MusicEnabled";
  static constexpr const char* SOUNDEFFECTS_SAVE_KEY = "BW_SoundEffectsEnabled";
  /// The game's own bank.
  static constexpr const char* SOUNDS_BANK = "Sounds";

  /// Start-up: the persistent "BWAudioManager" object, the mixer "BW_AudioMixer", the
  /// two music channels, the switches, every bank. Later calls do nothing.
  static void Init();
  /// The manager, or null before Init.
  static BWAudioManager* Instance();

  /// Loads every bank asset and files it under its asset name.
  static void LoadAllBanks();
  /// Unloads the bank's clips and forgets it (it is loaded again on the next request).
  static void UnloadBank(const std::string& bankName);

  /// The music switch (persisted under "BW_MusicEnabled", default on).
  static ObservablePrefBool& MusicEnabled();
  /// The sound switch (persisted under "BW_SoundEffectsEnabled", default on).
  static ObservablePrefBool& SoundEffectsEnabled();
  /// Sets "Music Volume" to 0 dB when music is on, else -80 dB.
  static void OnMusicEnabledChanged();
  /// Sets "Sound Effects Volume" to 0 dB when sound is on, else -80 dB.
  static void OnSoundEffectEnabledChanged();

  /// Plays a clip on a pooled source and returns it; null when nothing plays (no clip,
  /// or the clip started less than `minDoubleUpTime` real seconds ago; negative never
  /// blocks).
  static engine::AudioSource* Play(engine::AudioClip* clip, bool loop = false, float volume = 1.0f,
                                   float minDoubleUpTime = -1.0f, engine::Vector3 position = engine::Vector3(0.0f));
  /// Plays a random clip of group `clipName` in bank `bankName`, its volume multiplied
  /// by the entry's (and at a pitch from the entry's range, when it has one). A missing
  /// bank or group is logged and plays nothing.
  static engine::AudioSource* Play(const std::string& clipName, const std::string& bankName, bool loop = false,
                                   float volume = 1.0f, float minDoubleUpTime = -1.0f,
                                   engine::Vector3 position = engine::Vector3(0.0f));
  /// Plays the clip after `delay` seconds of game time.
  static void PlayDelayed(engine::AudioClip* clip, float delay, bool loop = false, float volume = 1.0f,
                          float minDoubleUpTime = -1.0f, engine::Vector3 position = engine::Vector3(0.0f));
  /// False for no clip or one that started within the last `minOverlapTime` real seconds.
  static bool CanPlayClip(engine::AudioClip* clip, float minOverlapTime);
  /// CanPlayClip; when true, records now as the clip's last start.
  static bool WillPlayClip(engine::AudioClip* clip, float minOverlapTime);
  /// The first pooled source with no clip or not playing; a new one when all are busy.
  static engine::AudioSource* GetFreeAudioSource();

  /// Changes the music, or only re-levels it when `music` is already playing.
  static void PlayMusic(engine::AudioClip* music, float fadeTime, float volume = 1.0f, bool loop = true,
                        FadeTypes fadeType = FadeTypes::FadeOutFadeIn);
  /// Resolves the music from a bank group as the named Play does, then changes to it.
  static void PlayMusic(const std::string& musicName, const std::string& bankName, float fadeTime, float volume = 1.0f,
                        bool loop = true, FadeTypes fadeType = FadeTypes::FadeOutFadeIn);

  /// PauseMusic then PauseSounds.
  static void PauseAll(float fadeTime = 0.0f);
  /// ResumeMusic then ResumeSounds.
  static void ResumeAll(float fadeTime = 0.0f);
  /// StopMusic then StopSounds.
  static void StopAll(float fadeTime = 0.0f);
  /// Fades both music channels out and pauses them.
  static void PauseMusic(float fadeTime = 0.0f);
  /// Un-pauses both music channels and fades them back to their levels.
  static void ResumeMusic(float fadeTime = 0.0f);
  /// Fades both music channels out and stops them.
  static void StopMusic(float fadeTime = 0.0f);
  /// Pauses every playing effect at once and takes it out of the pool until resumed.
  static void PauseSounds(float fadeTime = 0.0f);
  /// Resumes the paused effects, fading each back to its volume, and returns them to the pool.
  static void ResumeSounds(float fadeTime = 0.0f);
  /// Returns paused effects to the pool, then fades every pooled source out and stops it.
  static void StopSounds(float fadeTime = 0.0f);
  /// Unloads the clip data of every pooled source that is not playing.
  static void UnloadUnusedAudio();

  // ---- state, for the game's screens and for tests ----
  /// The mixer "BW_AudioMixer" (null before Init).
  static engine::AudioMixer* AudioMixer();
  /// The mixer's first group matching "Music".
  static engine::AudioMixerGroup* MusicMixerGroup();
  /// The mixer's first group matching "SoundEffects".
  static engine::AudioMixerGroup* SoundEffectsMixerGroup();
  /// The first music channel (holds the current track after an even number of changes).
  static engine::AudioSource* MusicChannel1();
  /// The second music channel (the first track after start-up goes here).
  static engine::AudioSource* MusicChannel2();
  /// The channel that holds the current track.
  static engine::AudioSource* CurrentMusicSource();
  /// Channel 1 and the level it returns to on resume.
  static const PausedAudio& MusicPaused1();
  /// Channel 2 and the level it returns to on resume.
  static const PausedAudio& MusicPaused2();
  /// Is a track change running.
  static bool IsChangingTrack();
  /// The effect pool (playing and idle sources; paused ones are out of it).
  static const std::vector<engine::AudioSource*>& AudioSources();
  /// The effects held by PauseSounds, with their volumes.
  static const std::vector<PausedAudio>& PausedSources();
  /// The bank filed under `name` (null also for a name that failed to load).
  static BWAudioBank* FindBank(const std::string& name);
  /// Has `name` been filed (loaded or failed).
  static bool IsBankFiled(const std::string& name);

  /// Applies the sound switch, then the music switch, to the mixer.
  void Start() override;
  /// The manager going away (quit) clears the state; a later Init starts afresh.
  void OnDestroy() override;

 private:
  struct State;
  static State& S();
  static std::unique_ptr<State>& StateSlot();
  static BWAudioBank* ResolveBank(const std::string& bankName);
  static engine::AudioSource* PlayAtPitch(engine::AudioClip* clip, bool loop, float volume, float minDoubleUpTime,
                                          engine::Vector3 position, float pitch);
  static engine::Routine ChangeTrack(engine::AudioSource* previous, engine::AudioSource* next, float fadeTime,
                                     float volume, FadeTypes fadeType);
  static engine::Routine PlayAfter(engine::AudioClip* clip, float delay, bool loop, float volume,
                                   float minDoubleUpTime, engine::Vector3 position);
};

}  // namespace Brindlewick
