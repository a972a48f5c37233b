// The main menu's reveals: after a draw has unlocked or levelled up cars, the menu walks
// to each in turn, shows its completed puzzle shaking and glowing, then the car itself,
// its new stars and its new boost values. All input waits until the last one is done.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GarageScene.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/StarRating.h"
#include "screens/framework/UIBlocker.h"
#include "screens/kit/UiKit.h"
#include "screens/menu/CharacterScrollController.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/puzzle/PuzzlePanel.h"
#include "services/audio/BWAudioManager.h"
#include "world/boosts/Boost.h"

namespace {

// Seconds between the queued steps. One reveal takes 0.2 + 1.0 + 1.2 + 1.0 + 0.4 + 0.35 + 0.35 +
// 1.0 = 5.5 seconds, since PunchTime is used twice. ShakeTime and PunchTime are also the lengths
// of the tweens they wait for, so changing one keeps both in step.
constexpr float ScrollDelay = 0.2f;
constexpr float BoardDelay = 1.0f;
constexpr float ShakeTime = 1.2f;
constexpr float StarsDelay = 1.0f;
constexpr float BoostDelay = 0.4f;
constexpr float PunchTime = 0.35f;
constexpr float BetweenReveals = 1.0f;

using Brindlewick::BWAudioManager;

CharacterObject* SelectedCharacter() {
  CharacterManager* characters = CharacterManager::Instance();
  return characters ? characters->SelectedCharacter() : nullptr;
}

PuzzlePanel* Puzzles() {
  PanelManager* panels = PanelManager::Instance();
  return panels ? panels->GetPanel<PuzzlePanel>() : nullptr;
}

void SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// The unlock jingle, then the reveal sting on the first frame after it has ended.
engine::Routine UnlockSounds() {
  // The source is held by handle because the routine sleeps across frames and the source may go
  // meanwhile. With no source the loop ends at once and the sting follows directly.
  engine::Handle<engine::AudioSource> jingle(BWAudioManager::Play("UnlockCarSound", BWAudioManager::SOUNDS_BANK));
  while (jingle.Get() && jingle.Get()->IsPlaying()) co_await engine::NextFrame{};
  BWAudioManager::Play("CharacterUnlock", BWAudioManager::SOUNDS_BANK);
}

}  // namespace

// Reads the level after it was raised: 1 means the car has just been unlocked, 2 or more a
// level-up. The answer concerns the selected car, so a reveal may ask only once its first step has
// selected its own car.
bool MainMenuPanel::IsLevelUpSequence() {
  CharacterObject* selected = SelectedCharacter();
  return selected && selected->Level().Value() > 1;
}

// A car now at level 3 gives 2, and a first unlock gives 0, which shows as no stars.
int MainMenuPanel::LastLevel() {
  CharacterObject* selected = SelectedCharacter();
  return selected ? selected->Level().Value() - 1 : 0;
}

void MainMenuPanel::PlayLevelUpEffect() {
  if (!levelUpParticleEffect) return;
  // Switching off first makes the activation a real change even if the burst is still on from the
  // previous reveal.
  levelUpParticleEffect->SetActive(false);
  levelUpParticleEffect->SetActive(true);
}

void MainMenuPanel::ScrollToCharacter(CharacterObject& character) {
  Show();
  // A fresh sequence is made only when none is active or the last one has finished. Otherwise the
  // steps below are appended to the running one, which is how a second reveal waits for the first.
  if (!revealSequence.IsActive() || (!revealSequence.IsPlaying() && revealSequence.IsComplete())) {
    revealSequence = engine::Tweens::NewSequence();
    revealSequence.SetUpdate(true);
    if (UIBlocker* blocker = UIBlocker::Instance()) blocker->Enable(true);
    isScrollingToCharacter = true;
    // Runs once, after the last appended reveal, and undoes what the start and the steps set: the
    // hidden Play button, the burst, the input block and the flag. Dropping the sequence makes the
    // next request start a new one.
    revealSequence.OnComplete([handle = engine::Handle<MainMenuPanel>(this)] {
      MainMenuPanel* menu = handle.Get();
      if (!menu) return;
      if (menu->playButton) menu->playButton->SetHidden(false);
      SetShown(menu->levelUpParticleEffect, false);
      if (UIBlocker* blocker = UIBlocker::Instance()) blocker->Enable(false);
      revealSequence = engine::Sequence();
      menu->isScrollingToCharacter = false;
    });
  }
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  const auto& list = characters->Characters();
  // The search compares addresses, so the caller must pass the very object held by the collection,
  // not a copy.
  const auto found = std::find(list.begin(), list.end(), &character);
  if (found == list.end()) return;  // not in the collection: nothing to reveal
  const int index = static_cast<int>(found - list.begin());
  // Each reveal opens on the puzzle view because the one before it ended in the garage.
  revealSequence.AppendCallback([handle = engine::Handle<MainMenuPanel>(this)] {
    if (MainMenuPanel* menu = handle.Get()) menu->PuzzleButtonPressed();
  });
  AppendLevelUpSequence(index);
  revealSequence.AppendInterval(BetweenReveals);
}

// Only queues the steps. The callbacks run seconds later, perhaps after other reveals, so they
// capture just the index and a handle and look up the menu, the managers and the selected car
// afresh each time.
void MainMenuPanel::AppendLevelUpSequence(int index) {
  const engine::Handle<MainMenuPanel> handle(this);
  // 1. The car is selected and shown as it was before the draw.
  revealSequence.AppendCallback([handle, index] {
    MainMenuPanel* menu = handle.Get();
    CharacterManager* characters = CharacterManager::Instance();
    if (!menu || !characters) return;
    // The selection has to come first: IsLevelUpSequence and LastLevel below, and in the later
    // steps, read the selected car.
    characters->SetSelectedIndex(index);
    characters->SwitchSelectedCharacter();
    CharacterObject& car = *characters->SelectedCharacter();
    menu->CarChanged(car);
    // The old values are written after CarChanged, whose refresh would otherwise replace them with
    // the new ones.
    menu->SetActiveBoostText(car, true);
    menu->SetPassiveBoostText(car, true);
    const bool levelUp = IsLevelUpSequence();
    // A first unlock has no earlier state to show, so the garage car and both boost images stay
    // out of sight until their own steps.
    if (!levelUp)
      if (GarageScene* garage = GarageScene::Instance()) garage->SetGaragePlayerVisible(false);
    if (menu->activeBoostImage) SetShown(&menu->activeBoostImage->GetSceneObject(), levelUp);
    if (menu->passiveBoostImage) SetShown(&menu->passiveBoostImage->GetSceneObject(), levelUp);
    if (menu->starRating) menu->starRating->SetStarRating(LastLevel());
    if (menu->playButton) menu->playButton->SetHidden(true);
  });
  // 2. Both strips glide to it.
  revealSequence.AppendInterval(ScrollDelay);
  revealSequence.AppendCallback([handle, index] {
    MainMenuPanel* menu = handle.Get();
    if (!menu) return;
    BWAudioManager::Play("ScrollWheel", BWAudioManager::SOUNDS_BANK);
    // The empty callbacks mean nothing waits for the strips to arrive; BoardDelay alone sets when
    // the next step starts.
    if (menu->characterScrollController) menu->characterScrollController->ScrollToItem(index, [] {});
    if (PuzzlePanel* puzzles = Puzzles()) puzzles->ScrollToItem(index, [] {});
  });
  // 3. The completed board shakes harder and harder and glows, then bursts.
  revealSequence.AppendInterval(BoardDelay);
  revealSequence.AppendCallback([handle, index] {
    MainMenuPanel* menu = handle.Get();
    PuzzlePanel* puzzles = Puzzles();
    engine::Transform* board = puzzles ? puzzles->GetPuzzleBoard(index) : nullptr;
    if (!menu) return;
    // The sounds start before the board is checked, so a reveal without a board is still heard.
    engine::Routines::Start(*menu, UnlockSounds());
    if (!board) return;
    engine::Tweens::ShakePosition(*board, ShakeTime, {15.0f, 15.0f, 0.0f}, 20, 120.0f, false)
        .SetEase(engine::Ease::InCubic)
        .SetUpdate(true)
        .OnComplete([handle] {
          if (MainMenuPanel* m = handle.Get()) m->PlayLevelUpEffect();
        });
    engine::SceneObject* glowObject = board->Owner().FindChild("Glow");
    engine::Image* glow = glowObject ? glowObject->GetComponent<engine::Image>() : nullptr;
    if (!glow) return;
    engine::Handle<engine::Image> glowHandle(glow);
    // Fades the glow from its present alpha up to 1 while the board shakes, then cuts it to 0. The
    // image is looked up through its handle on every call because it may go before the tween ends.
    engine::Tweens::To([glowHandle] { return glowHandle.Get() ? glowHandle.Get()->GetColor().a : 0.0f; },
                       [glowHandle](float a) {
                         if (engine::Image* g = glowHandle.Get()) g->SetAlpha(a);
                       },
                       1.0f, ShakeTime)
        .SetUpdate(true)
        .OnComplete([glowHandle] {
          if (engine::Image* g = glowHandle.Get()) g->SetAlpha(0.0f);
        });
  });
  // Lasts as long as the shake, so the view does not turn to the garage while the board is still
  // moving.
  revealSequence.AppendInterval(ShakeTime);
  // 4. Back to the garage: the car drives on with its unlock or level-up move.
  revealSequence.AppendCallback([handle] {
    MainMenuPanel* menu = handle.Get();
    CharacterObject* car = SelectedCharacter();
    if (!menu || !car) return;
    const bool levelUp = IsLevelUpSequence();
    menu->GarageButtonPressed();
    if (GarageScene* garage = GarageScene::Instance()) {
      garage->SwitchCharacter();
      // The argument is true for a first unlock and false for a level-up.
      garage->AnimateCharacterLevelUp(!levelUp);
    }
    if (menu->characterScrollController) menu->characterScrollController->RevealSelected();
    car->LevelChanged();
    menu->CarChanged(*car);
    // the stars and the values arrive one by one below
    if (menu->starRating) menu->starRating->SetStarRating(LastLevel());
    menu->SetActiveBoostText(*car, true);
    menu->SetPassiveBoostText(*car, true);
    // For a first unlock the images stay hidden here too; RevealBoostValue brings them in one at a
    // time.
    if (menu->activeBoostImage) SetShown(&menu->activeBoostImage->GetSceneObject(), levelUp);
    if (menu->passiveBoostImage) SetShown(&menu->passiveBoostImage->GetSceneObject(), levelUp);
    // Hidden once more after the view change and the refresh above; the sequence's OnComplete
    // brings it back.
    if (menu->playButton) menu->playButton->SetHidden(true);
    BWAudioManager::Play("CharacterUnlock", BWAudioManager::SOUNDS_BANK);
  });
  // 5. The new stars.
  revealSequence.AppendInterval(StarsDelay);
  revealSequence.AppendCallback([handle] {
    MainMenuPanel* menu = handle.Get();
    CharacterObject* car = SelectedCharacter();
    // Stars go from LastLevel to the current level, for example from 2 to 3.
    if (menu && car && menu->starRating) menu->starRating->SetStarRating(car->Level().Value());
  });
  // 6 and 7. The new boost values (or, for a first unlock, the boosts themselves), each
  // with a punch.
  revealSequence.AppendInterval(BoostDelay);
  revealSequence.AppendCallback([handle] {
    if (MainMenuPanel* menu = handle.Get()) menu->RevealBoostValue(true);
  });
  revealSequence.AppendInterval(PunchTime);
  revealSequence.AppendCallback([handle] {
    if (MainMenuPanel* menu = handle.Get()) menu->RevealBoostValue(false);
  });
  revealSequence.AppendInterval(PunchTime);
}

// A level-up rewrites the text without the last-level flag, so the new value replaces the old one.
// A first unlock instead shows the image that was hidden so far. Both then punch the whole box for
// PunchTime, the same time the sequence waits before moving on.
void MainMenuPanel::RevealBoostValue(bool active) {
  CharacterObject* car = SelectedCharacter();
  if (!car) return;
  engine::Text* image = active ? activeBoostImage : passiveBoostImage;
  engine::SceneObject* box = active ? activeBoost : passiveBoost;
  if (IsLevelUpSequence()) {
    if (active) SetActiveBoostText(*car);
    else SetPassiveBoostText(*car);
  } else if (image) {
    SetShown(&image->GetSceneObject(), true);
  }
  if (box) engine::Tweens::PunchScale(box->GetTransform(), {0.5f, 0.5f, 0.5f}, PunchTime, 5, 1.0f).SetUpdate(true);
}

void MainMenuPanel::LevelUpSelectedCharacter() {
  CharacterObject* car = SelectedCharacter();
  // Raising a level during a reveal would change what its remaining steps read, so the request is
  // dropped.
  if (isScrollingToCharacter || !car) return;
  puzzleMode = true;
  ViewPuzzle();
  // The level goes up before the reveal is queued, because LastLevel finds the old level by
  // subtracting one from the new.
  car->LevelUp();
  ScrollToCharacter(*car);
}

void MainMenuPanel::RevealTwoCharacters() {
  CharacterManager* characters = CharacterManager::Instance();
  // The flag is tested once, before the loop: the first ScrollToCharacter sets it, and the second
  // must still get through to queue behind the first.
  if (isScrollingToCharacter || !characters) return;
  puzzleMode = true;
  ViewPuzzle();
  const auto& list = characters->Characters();
  for (std::size_t index : {std::size_t{5}, std::size_t{3}}) {
    // A short list loses only the missing cars: with four cars index 5 is skipped and index 3 is
    // still revealed.
    if (index >= list.size()) continue;
    list[index]->LevelUp();
    ScrollToCharacter(*list[index]);
  }
}
