/*
 * Shows the selected car's details and turns buttons, keys and swipes into browsing, switching
 * views and starting play. Subscribe attaches the button listeners once and is called from Start,
 * PrepareAhead and OnShow, whichever comes first; swipes are followed only while the menu is
 * shown. CarChanged redraws the details that depend on the car. puzzleMode remembers the view the
 * player chose, while carDetails holds where the toggle leads next, so the two must not be
 * confused. A locked car gets the puzzle view whatever puzzleMode says.
 */
#include "screens/menu/MainMenuPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "play/SwipeManager.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GarageScene.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/StarRating.h"
#include "screens/framework/UIBlocker.h"
#include "screens/hud/PowerUpPanel.h"
#include "screens/kit/BoostText.h"
#include "screens/menu/CharacterScrollController.h"
#include "screens/puzzle/PuzzlePanel.h"
#include "screens/settings/SettingsPanel.h"
#include "services/startup/LanguageChoice.h"
#include "world/Game.h"
#include "world/boosts/Boost.h"
#include "services/accessibility/KeyBindings.h"

namespace {

// Missing objects are ignored and SetActive is called only on a real change, so refreshing
// repeatedly does not switch objects again.
void SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// The icon tag written into a kept buffer: browsing builds no new strings.
const std::string& IconTagInto(std::string& buffer, const std::string& sprite) {
  buffer.assign("<sprite name=\"").append(sprite).append("\">");
  return buffer;
}

PuzzlePanel* Puzzles() {
  PanelManager* panels = PanelManager::Instance();
  return panels ? panels->GetPanel<PuzzlePanel>() : nullptr;
}

}  // namespace

CharacterObject* MainMenuPanel::Selected() {
  CharacterManager* characters = CharacterManager::Instance();
  return characters ? characters->SelectedCharacter() : nullptr;
}

// ---------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------

void MainMenuPanel::Start() {
  Subscribe();
  SetShown(levelUpParticleEffect, false);
}

void MainMenuPanel::Subscribe() {
  // Bound apart from the buttons: as long as PlayerManager is missing, each later call tries
  // again.
  if (!coinsBound && coins)
    if (PlayerManager* player = PlayerManager::Instance()) {
      coins->SetFormatString(player->PlayerCoins());
      coinsBound = true;
    }
  // From the second call on nothing below runs, so no handler is attached twice.
  if (buttonsBound) return;
  buttonsBound = true;
  if (playButton) playButton->OnClickHandler().AddListener(this, &MainMenuPanel::PlayPressed);
  if (leftNavigation) leftNavigation->OnClickHandler().AddListener(this, &MainMenuPanel::LeftButtonPressed);
  if (rightNavigation) rightNavigation->OnClickHandler().AddListener(this, &MainMenuPanel::RightButtonPressed);
  if (garagePuzzleToggleButton)
    garagePuzzleToggleButton->OnClickHandler().AddListener(this, &MainMenuPanel::GaragePuzzleTogglePressed);
  if (boostInfoButton) boostInfoButton->OnClickHandler().AddListener(this, &MainMenuPanel::BoostInfoButtonPressed);
  if (settingsButton) settingsButton->OnClickHandler().AddListener(this, &MainMenuPanel::SettingsPressed);
  if (CharacterManager* characters = CharacterManager::Instance())
    characters->OnCarChanged.AddListener(this, &MainMenuPanel::OnCarChanged);
  LanguageChoice::OnLanguageChanged.AddListener(this, &MainMenuPanel::LanguageChanged);
}

void MainMenuPanel::OnDestroy() {
  // The managers are looked up afresh, as one may already be gone; buttonsBound tells whether
  // Subscribe got as far as adding listeners.
  if (CharacterManager* characters = CharacterManager::Instance(); characters && buttonsBound)
    characters->OnCarChanged.RemoveListener(this, &MainMenuPanel::OnCarChanged);
  if (buttonsBound) LanguageChoice::OnLanguageChanged.RemoveListener(this, &MainMenuPanel::LanguageChanged);
  if (SwipeManager* swipes = SwipeManager::Instance(); swipes && swipeSubscribed)
    swipes->OnSwipe.RemoveListener(this, &MainMenuPanel::Swipe);
  Panel::OnDestroy();
}

void MainMenuPanel::PrepareAhead() {
  Subscribe();
  // Reserving the tag buffers now spares the first car change an allocation as long as a tag fits
  // in IconTagRoom.
  activeIconTag.reserve(IconTagRoom);
  passiveIconTag.reserve(IconTagRoom);
}

void MainMenuPanel::OnShow() {
  Subscribe();
  // The flag keeps a second OnShow without an OnHide from adding the swipe listener twice.
  if (SwipeManager* swipes = SwipeManager::Instance(); swipes && !swipeSubscribed) {
    swipes->OnSwipe.AddListener(this, &MainMenuPanel::Swipe);
    swipeSubscribed = true;
  }
  // Reset before CarChanged reads it, so each showing starts in the garage view for an unlocked
  // car.
  puzzleMode = false;
  CharacterObject* selected = Selected();
  if (selected) {
    CarChanged(*selected);
    // CarChanged has opened the puzzle view for a locked car, so the garage player is hidden as
    // well.
    if (!selected->IsUnlocked())
      if (GarageScene* garage = GarageScene::Instance()) garage->SetGaragePlayerVisible(false);
  }
  SetShown(moreGamesButton, false);
  if (settingsButton) SetShown(&settingsButton->GetSceneObject(), true);
}

void MainMenuPanel::OnHide() {
  if (SwipeManager* swipes = SwipeManager::Instance(); swipes && swipeSubscribed)
    swipes->OnSwipe.RemoveListener(this, &MainMenuPanel::Swipe);
  swipeSubscribed = false;
}

void MainMenuPanel::Update() {
  // The keyboard's arrows and confirm keys act as the buttons, only while the menu is
  // the screen on top and nothing blocks the interface.
  PanelManager* panels = PanelManager::Instance();
  if (!isBeingPresented || !panels || panels->GetActiveNormalPanel() != this) return;
  // A message box can be the active panel while the menu is still the active normal panel, so it
  // is tested separately.
  if (dynamic_cast<MessagePanel*>(panels->GetActivePanel())) return;
  if (UIBlocker* blocker = UIBlocker::Instance(); blocker && blocker->IsEnabled()) return;
  auto pressable = [](BetterButton* b) {
    return b && b->GetSceneObject().ActiveInHierarchy() && b->FullyInteractable();
  };
  if (KeyBindings::Down(InputAction::Left) && pressable(leftNavigation)) leftNavigation->OnClick();
  if (KeyBindings::Down(InputAction::Right) && pressable(rightNavigation)) rightNavigation->OnClick();
  if (KeyBindings::Down(InputAction::Confirm) && pressable(playButton)) playButton->OnClick();
}

// ---------------------------------------------------------------------------------
// Browsing
// ---------------------------------------------------------------------------------

void MainMenuPanel::Swipe(::Point direction) {
  // only the sideways part browses; a vertical swipe shows the same car again
  ChangeCharacter(direction.x);
}

void MainMenuPanel::ChangeCharacter(int direction) {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  // The index returned here goes to both the strip and the puzzle panel, which keeps them on the
  // same car.
  const int position = characters->ChangeCharacter(direction);
  if (characterScrollController) characterScrollController->ScrollToItem(position);
  if (GarageScene* garage = GarageScene::Instance()) garage->AnimateCharacterSwap();
  if (PuzzlePanel* puzzles = Puzzles()) puzzles->ScrollToItem(position);
}

void MainMenuPanel::CarChanged(CharacterObject& character) {
  if (carName) carName->SetText(character.CharacterName());
  if (starRating) starRating->SetStarRating(character.Level().Value());
  // The tag is built in a member buffer of its own, so the active and passive icons do not
  // overwrite each other's text.
  if (activeBoostImage && character.ActiveBoost())
    activeBoostImage->SetText(IconTagInto(activeIconTag, character.ActiveBoost()->UISprite()));
  SetActiveBoostText(character);
  if (passiveBoostImage && character.PassiveBoost())
    passiveBoostImage->SetText(IconTagInto(passiveIconTag, character.PassiveBoost()->UISprite()));
  SetPassiveBoostText(character);
  SetShown(abilities, character.IsUnlocked());
  SetPlayIcon(character);
  ShowPieceCount(character);
  // Set before the view is chosen, because ViewPuzzle and HidePuzzle read it back through
  // Interactable to pick the toggle's face.
  if (garagePuzzleToggleButton) garagePuzzleToggleButton->SetInteractable(character.IsUnlocked());
  // puzzleMode is left alone here: browsing from an unlocked car in garage view to a locked one
  // opens the puzzle, and the next unlocked car returns to the garage.
  if (!character.IsUnlocked() || puzzleMode) ViewPuzzle();
  else HidePuzzle(true);
  UpdateNavigationButtons();
}

void MainMenuPanel::ShowPieceCount(const CharacterObject& character) {
  if (!puzzlePieceCountText) return;
  // At the top level there is no next target to count towards; below it, 3 pieces out of 10
  // required read as 3/10.
  if (character.Level().Value() >= CharacterObject::MaxLevel)
    puzzlePieceCountText->SetText(engine::Localization::Text("Character/MaxLevel"));
  else
    puzzlePieceCountText->SetText(std::to_string(character.CurrentPieceCount()) + "/" +
                                  std::to_string(character.PiecesRequired()));
}

void MainMenuPanel::UpdateNavigationButtons() {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  const int index = characters->SelectedIndex();
  const int last = static_cast<int>(characters->Characters().size()) - 1;
  // With five cars last is 4: index 0 hides the left arrow and index 4 the right one. A single car
  // hides both.
  if (leftNavigation) leftNavigation->SetHidden(index <= 0);
  if (rightNavigation) rightNavigation->SetHidden(index >= last);
}

void MainMenuPanel::SetPlayIcon(const CharacterObject& character) {
  const bool unlocked = character.IsUnlocked();
  SetShown(playIcon, unlocked);
  SetShown(lockedIcon, !unlocked);
  // Debug mode allows playing a locked car, though the padlock icon stays.
  if (playButton) playButton->SetInteractableSilently(unlocked || Game::DebugMode());
}

// ---------------------------------------------------------------------------------
// Boost values
// ---------------------------------------------------------------------------------

void MainMenuPanel::SetActiveBoostText(const CharacterObject& character, bool displayLastLevel) {
  const Boost* boost = character.ActiveBoost();
  if (!activeBoostText || !boost) return;
  int level = character.Level().Value();
  // Shows the value before a level-up: level 3 counts as 2, while level 1 stays 1 instead of
  // dropping to 0.
  if (displayLastLevel && level > 1) --level;
  activeBoostText->SetText(BoostText::Seconds(boost->CalculateBoostValue(level)));
}

void MainMenuPanel::SetPassiveBoostText(const CharacterObject& character, bool displayLastLevel) {
  const Boost* boost = character.PassiveBoost();
  if (!passiveBoostText || !boost) return;
  int level = character.Level().Value();
  if (displayLastLevel && level > 1) --level;
  passiveBoostText->SetText(BoostText::Percent(boost->CalculateBoostValue(level)));
}

// ---------------------------------------------------------------------------------
// Garage and puzzle views
// ---------------------------------------------------------------------------------

void MainMenuPanel::ViewPuzzle() {
  // Names the toggle's next destination, not the view being opened.
  carDetails = CarDetails::Garage;
  const bool toggle = garagePuzzleToggleButton && garagePuzzleToggleButton->Interactable();
  // A locked car makes toggle false, so outside puzzle mode the puzzle face is shown on the
  // disabled button; an unlocked car in puzzle mode shows the garage face.
  SetShown(puzzleButton, !toggle && !puzzleMode);
  SetShown(garageButton, toggle && puzzleMode);
  if (PuzzlePanel* puzzles = Puzzles()) puzzles->Show();
}

void MainMenuPanel::HidePuzzle(bool close) {
  // With false the puzzle stays open and nothing changes, which is what GarageButtonPressed asks
  // for when the car is locked.
  if (!close) return;
  carDetails = CarDetails::Puzzle;
  const bool toggle = garagePuzzleToggleButton && garagePuzzleToggleButton->Interactable();
  SetShown(puzzleButton, toggle);
  SetShown(garageButton, !toggle);
  // CarChanged also comes here when the puzzle panel is not open, so it is closed only while
  // presented.
  if (PuzzlePanel* puzzles = Puzzles(); puzzles && puzzles->IsBeingPresented()) puzzles->Close();
}

void MainMenuPanel::PuzzleButtonPressed() {
  puzzleMode = true;
  ViewPuzzle();
}

void MainMenuPanel::GarageButtonPressed() {
  puzzleMode = false;
  CharacterObject* selected = Selected();
  HidePuzzle(selected && selected->IsUnlocked());
}

void MainMenuPanel::GaragePuzzleTogglePressed() {
  // Garage here means the puzzle is open and the press leads back.
  if (carDetails == CarDetails::Garage) {
    GarageButtonPressed();
  } else {
    PuzzleButtonPressed();
  }
}

// ---------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------

void MainMenuPanel::PlayPressed() {
  CharacterObject* selected = Selected();
  Game* game = Game::Instance();
  // The same condition as in SetPlayIcon, tested again here so the run cannot start without it.
  if (!game || !selected || !(selected->IsUnlocked() || Game::DebugMode())) return;
  game->MainMenuPlay();
  Close();
}

void MainMenuPanel::BoostInfoButtonPressed() {
  if (PanelManager* panels = PanelManager::Instance()) panels->ShowPanel<PowerUpPanel>();
}

void MainMenuPanel::SettingsPressed() { SettingsPanel::Open(); }

void MainMenuPanel::LanguageChanged() {
  // The kit's labels follow by themselves; the texts made from the selected car do not.
  if (CharacterObject* selected = Selected()) ShowPieceCount(*selected);
}

void MainMenuPanel::OnBackButtonPressed() {
  if (isScrollingToCharacter) return;  // a reveal holds every input
  PanelManager* panels = PanelManager::Instance();
  MessagePanel* message = panels ? panels->GetPanel<MessagePanel>() : nullptr;
  if (!message) return;
  // The answer arrives later, so the callback holds a handle: if the menu is gone by then, nothing
  // happens.
  message->Show(
      QuitQuestion,
      [handle = engine::Handle<MainMenuPanel>(this)] {
        if (MainMenuPanel* menu = handle.Get()) menu->Quit();
      },
      MessagePanel::MessageType::YesNo);
}

void MainMenuPanel::Quit() { engine::Application::Quit(); }
