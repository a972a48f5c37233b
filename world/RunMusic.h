#pragma once
// RunMusic: the session's music and turn sounds. The garage loops its own tune; a run
// plays the in-game intro once and then loops the in-game music. At most one intro
// routine runs at a time, on the component that owns this (the session).
#include <array>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"

namespace engine {
class Component;
}

class RunMusic {
 public:
  enum class BackGroundMusicType { Garage = 0, InGame = 1 };

  /// The turn sounds, one chosen at random per turn.
  static constexpr std::array<std::string_view, 4> sfxCharacterTurns{"turn1", "turn2", "turn3", "turn4"};

  // ---- scene data (set when the scene is assembled, before the first frame) ----
  std::string garageBackgroundMusic = "GarageMusic";
  std::string inGameIntroMusic = "InGameIntro";
  std::string inGameMusic = "InGameMusic";

  /// `owner` runs the intro routine (stopping or destroying it ends the routine).
  explicit RunMusic(engine::Component& owner) : owner(owner) {}

  /// Stops the intro routine and every sound, then starts the garage loop or the in-game intro.
  void PlayBackgroundMusic(BackGroundMusicType musicType);
  /// A random turn sound.
  void PlaySFXTurn();

 private:
  engine::Routine PlayInGameMusic();

  engine::Component& owner;
  engine::RoutineHandle inGameMusicRoutine;
};
