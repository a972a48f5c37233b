#pragma once
// MainMenuPanel: the screen between runs. The car strip in the middle (browsed by
// swipes, the arrow buttons or the Left/Right keys, always in step with the garage car
// and the puzzle strip), the selected car's details below it (name, stars, boosts with
// their values, puzzle pieces or the maximum-level text), the garage/puzzle toggle, the
// boost-info button and Play, which starts a run with an unlocked car (Return or Space
// act as Play). The back key asks whether to quit.
#include <functional>
#include <string>

#include "engine/tween/Sequence.h"
#include "screens/framework/Panel.h"
#include "world/Point.h"

class BetterButton;
class CharacterObject;
class CharacterScrollController;
class ObserverText;
class StarRating;
namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class MainMenuPanel : public Panel {
 public:
  /// What the toggle leads to: the puzzle view while the garage shows, and back.
  enum class CarDetails { Puzzle = 0, Garage = 1 };

  /// The quit question, kept as the game has always written it.
  static constexpr const char* QuitQuestion = "Are you sure you want to quit?";

  // ---- scene settings ----
  engine::SceneObject* lockedIcon = nullptr;
  engine::SceneObject* playIcon = nullptr;
  BetterButton* playButton = nullptr;
  engine::SceneObject* abilities = nullptr;
  engine::SceneObject* levelUpParticleEffect = nullptr;
  ObserverText* coins = nullptr;
  engine::Text* carName = nullptr;
  StarRating* starRating = nullptr;
  engine::SceneObject* activeBoost = nullptr;
  engine::Text* activeBoostImage = nullptr;
  engine::Text* activeBoostText = nullptr;
  engine::SceneObject* passiveBoost = nullptr;
  engine::Text* passiveBoostImage = nullptr;
  engine::Text* passiveBoostText = nullptr;
  engine::Text* puzzlePieceCountText = nullptr;
  CharacterScrollController* characterScrollController = nullptr;
  engine::SceneObject* puzzleButton = nullptr;
  engine::SceneObject* garageButton = nullptr;
  BetterButton* garagePuzzleToggleButton = nullptr;
  BetterButton* leftNavigation = nullptr;
  engine::SceneObject* moreGamesButton = nullptr;
  BetterButton* rightNavigation = nullptr;
  BetterButton* boostInfoButton = nullptr;
  BetterButton* settingsButton = nullptr;

  // ---- the menu's operations ----
  void Swipe(::Point direction);
  void LeftButtonPressed() { ChangeCharacter(1); }
  void RightButtonPressed() { ChangeCharacter(-1); }
  /// A browsing step (negative: next car, positive: previous, 0: the same car again).
  void ChangeCharacter(int direction);
  /// Refreshes the details for `character`.
  void CarChanged(CharacterObject& character);
  void UpdateNavigationButtons();
  void SetPlayIcon(const CharacterObject& character);
  void SetActiveBoostText(const CharacterObject& character, bool displayLastLevel = false);
  void SetPassiveBoostText(const CharacterObject& character, bool displayLastLevel = false);
  void ViewPuzzle();
  void HidePuzzle(bool close = true);
  void SetPuzzleMode(bool mode) { puzzleMode = mode; }
  void PuzzleButtonPressed();
  void GarageButtonPressed();
  void GaragePuzzleTogglePressed();
  /// Starts a run with the selected car when it is unlocked (or in debug mode).
  void PlayPressed();
  void BoostInfoButtonPressed();
  void SettingsPressed();
  void OnBackButtonPressed() override;
  /// Ends the application.
  void Quit();

  // ---- reveals (MainMenuReveal.cpp) ----
  /// Queues the unlock or level-up reveal of `character`; reveals asked for while one
  /// runs play after it. Input stays blocked until the last one ends.
  void ScrollToCharacter(CharacterObject& character);
  /// Restarts the level-up burst.
  void PlayLevelUpEffect();
  /// Debug: levels the selected car up and reveals it (not while a reveal runs).
  void LevelUpSelectedCharacter();
  /// Debug: levels up the cars at list indices 5 and 3 and reveals both.
  void RevealTwoCharacters();
  /// Is a reveal running.
  bool IsScrollingToCharacter() const { return isScrollingToCharacter; }
  /// The selected car shows a level-up (level above 1) rather than an unlock.
  static bool IsLevelUpSequence();
  /// The selected car's level before the reveal.
  static int LastLevel();

  bool PuzzleMode() const { return puzzleMode; }
  CarDetails Details() const { return carDetails; }

  void Start() override;
  /// Binds the coins, the buttons and the collection's events.
  void PrepareAhead() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnCarChanged(CharacterObject& character) { CarChanged(character); }
  /// The selected car's texts that come from the table, again in the new language.
  void LanguageChanged();
  void ShowPieceCount(const CharacterObject& character);
  void Subscribe();
  static CharacterObject* Selected();

  void AppendLevelUpSequence(int index);
  void RevealBoostValue(bool active);

  static inline engine::Sequence revealSequence;
  bool isScrollingToCharacter = false;
  static constexpr std::size_t IconTagRoom = 64;
  std::string activeIconTag;
  std::string passiveIconTag;
  bool puzzleMode = false;
  bool swipeSubscribed = false;
  bool buttonsBound = false;
  bool coinsBound = false;
  CarDetails carDetails = CarDetails::Puzzle;
};
