#pragma once
// GarageScene: the small scene behind the menus in which the selected car stands on
// display. It owns the garage's camera and its one display car, a GaragePlayer: the car
// placed in the scene is its own template, and from start-up on the garage shows the
// copy spawned from it (for a car that is its own template, the same object).
//
// The session switches the whole garage on for the menu and off for a run
// (ShowCamera); the menus change the displayed car (SwitchCharacter), hide it for a
// locked selection (SetGaragePlayerVisible(false)) and play its animations. A hidden car
// comes back only through SwitchCharacter or InitializeGame.
#include <functional>
#include <vector>

#include "foundation/Singleton.h"

class CharacterObject;
class Game;
class GaragePlayer;
class Poolable;
namespace engine {
class Camera;
}

class GarageScene : public Singleton<GarageScene> {
 public:
  /// The car model a character shows in the garage.
  using RigTemplateFor = std::function<Poolable*(const CharacterObject& character)>;

  /// The garage's camera (scene setting).
  engine::Camera* garageCamera = nullptr;
  /// First the display car placed in the scene; after start-up the copy spawned from it.
  GaragePlayer* garagePlayerInstance = nullptr;
  /// Which rig the display car wears for a character; unset: the character's own car
  /// template (scene setting).
  RigTemplateFor rigTemplateFor;

  /// Spawns the display car from its template at the template's local position under
  /// the garage and gives it the selected character's car.
  void InitializeGame();
  /// Switches the whole garage (set, camera, display car) on or off; back on, the display
  /// car's rig is given again so a car switched in meanwhile idles and animates.
  void ShowCamera(bool show);
  /// Gives the display car the selected character's car, shown only when that
  /// character is unlocked.
  void SwitchCharacter();
  /// false removes the display car's rig so nothing is shown; true does nothing.
  void SetGaragePlayerVisible(bool visible);
  /// Plays "CharacterSwap" on the display car.
  void AnimateCharacterSwap();
  /// Plays "CharacterUnlock" when `unlock`, otherwise "CharacterLevelUp".
  void AnimateCharacterLevelUp(bool unlock = false);

  /// The rig `character` shows here (null for no character or one without a car); asked
  /// of rigTemplateFor once per character, so browsing never builds anything.
  Poolable* CarTemplate(const CharacterObject* character);

  /// The garage (whichever is current) follows `game` as it switches views and characters.
  static void ConnectToSession(Game& game);

 protected:
  /// Registers, then makes the scene's display car its own template.
  void Initialize() override;
  /// InitializeGame.
  void Start() override;

 private:
  /// Resolves every character's rig and pools one copy of it under the display car.
  void PrepareEveryRig();
  /// The selected character of the collection, or null.
  static const CharacterObject* SelectedCharacter();

  struct KnownRig {
    const CharacterObject* character;
    Poolable* rig;
  };
  std::vector<KnownRig> knownRigs;
};
