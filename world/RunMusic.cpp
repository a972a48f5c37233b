#include "world/RunMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "services/audio/BWAudioManager.h"

namespace {

using Brindlewick::BWAudioManager;

// The bank that holds the garage and in-game music.
constexpr const char* MusicBank = "Music";

}  // namespace

void RunMusic::PlayBackgroundMusic(BackGroundMusicType musicType) {
  if (inGameMusicRoutine) engine::Routines::Stop(inGameMusicRoutine);
  inGameMusicRoutine = {};
  BWAudioManager::StopAll(0.0f);
  if (musicType == BackGroundMusicType::InGame) {
    if (owner.IsActiveAndEnabled()) inGameMusicRoutine = engine::Routines::Start(owner, PlayInGameMusic());
  } else {
    BWAudioManager::PlayMusic(garageBackgroundMusic, MusicBank, 0.2f, 1.0f, true,
                              BWAudioManager::FadeTypes::FadeOutFadeIn);
  }
}

engine::Routine RunMusic::PlayInGameMusic() {
  using Fade = BWAudioManager::FadeTypes;
  if (BWAudioManager::MusicEnabled().Value()) {
    // The intro once, then the loop as soon as it has finished.
    BWAudioManager::PlayMusic(inGameIntroMusic, MusicBank, 0.0f, 1.0f, false, Fade::FadeOutFadeIn);
    while (true) {
      const engine::AudioSource* source = BWAudioManager::CurrentMusicSource();
      if (!source || !source->IsPlaying()) break;
      co_await engine::NextFrame{};
    }
  }
  BWAudioManager::PlayMusic(inGameMusic, MusicBank, 0.0f, 1.0f, true, Fade::FadeOutFadeIn);
}

void RunMusic::PlaySFXTurn() {
  if (sfxCharacterTurns.empty()) return;
  // Only heard: the cosmetic stream, so turning sounds leave the game's sequence alone.
  const int index = engine::Random::Cosmetic().Range(0, static_cast<int>(sfxCharacterTurns.size()));
  BWAudioManager::Play(std::string(sfxCharacterTurns[static_cast<std::size_t>(index)]), BWAudioManager::SOUNDS_BANK,
                       false, 1.0f);
}
