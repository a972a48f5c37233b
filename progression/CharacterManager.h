#pragma once
// CharacterManager: the collection of playable cars. Loads every character asset once,
// keeps them in display order (bonus character, default character, then by puzzle size
// and id), remembers the selected and the last played character, switches the car when
// the player browses the menu, and adds the score boost when a run ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "foundation/Handler.h"
#include "foundation/Observable.h"
#include "foundation/Singleton.h"
#include "play/powerups/PowerupKinds.h"
#include "world/RunCharacter.h"

class CharacterObject;
class BoostLibrary;
class Game;

namespace engine {
class SceneObject;
}

class CharacterManager : public Singleton<CharacterManager> {
 public:
  /// Makes the car template of a character (a pooled template under `parent`); null
  /// leaves the character out of the collection.
  using PlayerTemplateFactory =
      std::function<engine::SceneObject*(CharacterObject& character, engine::SceneObject& parent)>;

  static constexpr int DefaultLastPlayedCharacterID = 1;

  /// A browsing step changed the car (the main menu shows it).
  Handler<CharacterObject&> OnCarChanged;

  CharacterManager();
  ~CharacterManager() override;

  /// Where the character assets are read from ("" = the game's "CharacterObjects"
  /// folder). Set before the manager is created.
  static void UseCharacterFolder(std::string directory);
  /// How car templates are made; the default makes an empty template per character.
  static void SetPlayerTemplateFactory(PlayerTemplateFactory factory);

  /// Every character in display order.
  const std::vector<CharacterObject*>& Characters() const { return characters; }
  CharacterObject* SelectedCharacter() const { return selectedCharacter; }
  /// Selects `character`, hands it to the session and has the player's car recompute
  /// its active-boost time.
  void SetSelectedCharacter(CharacterObject* character);
  int SelectedIndex() const { return selectedIndex; }
  /// Only the index; the selected character stays until SwitchSelectedCharacter.
  void SetSelectedIndex(int index) { selectedIndex = index; }
  /// The power-up object fired by the selected character's active boost (null when none matched).
  engine::SceneObject* ActiveBoostPowerup() const { return activeBoostPowerup; }
  void SetActiveBoostPowerup(engine::SceneObject* powerup);
  /// The parent of the power-up objects of all boosts (scene setting).
  void SetPowerupParent(engine::SceneObject* parent) { powerupParent = parent; }
  /// The saved id of the character played last ("Player_LastPlayedCharacterID").
  Observable<int>& LastPlayedCharacterID() const { return *lastPlayedCharacterID; }

  /// Picks the power-up for the selected character's active boost, then the car's time.
  void SetBoosts();
  /// The power-up of kind `kind` among the power-up parent's children becomes the
  /// active-boost power-up (the last one when there are several) and goes to the session.
  /// With none, an error is logged and the previous one stays.
  void SetActiveBoostPowerup(PowerupKind kind);
  /// A browsing step: a negative `value` moves to the next character, a positive one to
  /// the previous (with the scroll sound when it moves); then the selection, boosts, car
  /// and power pellet are applied, at either end of the list too. Returns the index.
  int ChangeCharacter(int value);
  /// Applies the character at SelectedIndex (selection, boosts, car, pellet) without
  /// sound or menu update.
  void SwitchSelectedCharacter();
  /// A run started with the selected character.
  void Played();
  /// The end-of-run handler: adds the selected character's score bonus to the run.
  void OnPlayerDie();
  /// The points a run of `score` earns from the selected character's passive Score
  /// boost (0 for another passive kind or a score of 0 or less).
  int ScoreBonus(int score) const;
  /// Debug mode only: unlocks every locked character by one level-up.
  void UnlockAllCharacters();
  /// What a run needs of the selected character (see RunCharacter).
  RunCharacter DescribeSelection() const;

 protected:
  void Initialize() override;
  void Deinitialize() override;
  /// Subscribes to the session when it was not there yet at Initialize.
  void Start() override;

 private:
  void ApplySelection(bool tellMenu);
  void SubscribeSession();
  /// The session gets the selection as it stands now.
  void HandOverToSession() const;
  /// The session's run set-up: the levels gained since the selection count.
  void OnRunSetUp() { HandOverToSession(); }

  engine::SceneObject* powerupParent = nullptr;
  std::vector<std::unique_ptr<CharacterObject>> loaded;
  std::vector<CharacterObject*> characters;
  engine::SceneObject* activeBoostPowerup = nullptr;
  std::unique_ptr<Observable<int>> lastPlayedCharacterID;
  CharacterObject* selectedCharacter = nullptr;
  int selectedIndex = 0;
  engine::Handle<Game> session;  // the session this manager hands the selection to
};

/// The display order: bonus character first, then the default one, then puzzle size
/// (a locked character with a tutorial puzzle counts 2), then id. Stable.
void SortCharacters(std::vector<CharacterObject*>& characters);
