/*
 * Drives the post-game screen once the layout has filled in its pointers. PrepareAhead sets up the
 * cells and counters early, and each OnEnable then refreshes the scores, decides which cells show
 * and starts the row animations. Play can be reached by the button, by Return or Space in Update,
 * and by the back key; all of them lead to hiding the panel and restarting the game. The Configure
 * methods switch the screen between its tutorial states and normal play.
 */
#include "screens/postgame/PostGamePanel.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/UIBlocker.h"
#include "screens/postgame/PostGameCell.h"
#include "screens/postgame/PostGameGarageCell.h"
#include "screens/postgame/PostGameGiftCell.h"
#include "world/Game.h"

void PostGamePanel::Awake() {
  Panel::Awake();
  // Coins by where they came from: the runs' pickups (counted as "play.coins") and the
  // gifts. The counters exist from the start so counting never allocates.
  engine::Report::Add("rewards.giftsClaimed", 0);
  engine::Report::Add("rewards.coins.gifts", 0);
  // The writer copies the running "play.coins" figure into the rewards section. It captures
  // nothing, so it holds no reference to this panel; the returned number is kept to remove it in
  // OnDestroy.
  reportWriter = engine::Report::AddWriter(
      [] { engine::Report::SetInt("rewards.coins.runs", engine::Report::GetInt("play.coins")); });
}

void PostGamePanel::OnDestroy() {
  // -1 stands for no writer, so 0 counts as a valid number. Resetting it afterwards keeps a writer
  // from being removed twice.
  if (reportWriter >= 0) engine::Report::RemoveWriter(reportWriter);
  reportWriter = -1;
  Panel::OnDestroy();
}

void PostGamePanel::Start() { BindPlayButton(); }

void PostGamePanel::BindPlayButton() {
  // PrepareAhead and Start both come here, and a second listener would restart the game twice for
  // one press. With no button yet, playBound stays false, so a later call can still bind.
  if (playBound || !playButton) return;
  playButton->OnClickHandler().AddListener(this, &PostGamePanel::PlayButtonPressed);
  playBound = true;
}

void PostGamePanel::PrepareAhead() {
  BindPlayButton();
  for (PostGameCell* cell : cells)
    if (cell) cell->Initialize();
  // The cells' counters bind their scene formats now, not at the screen's first showing.
  std::vector<ObserverText*> labels;
  GetSceneObject().GetComponentsInChildren<ObserverText>(labels, true);
  for (ObserverText* label : labels) label->BindAhead();
}

void PostGamePanel::OnEnable() {
  Game* game = Game::Instance();
  PlayerManager* player = PlayerManager::Instance();
  // Without a Game or PlayerManager the texts show 0, so the screen also opens in a scene that
  // lacks them.
  if (scoreText) scoreText->SetText(std::to_string(game ? game->Score().Value() : 0));
  if (bestScoreText) bestScoreText->SetText("BEST " + std::to_string(player ? player->HighScore().Value() : 0));
  if (scoreRowAnimator) {
    scoreRowAnimator->SetInteger("BarIndex", 0);
    scoreRowAnimator->SetTrigger("Show");
  }
  // The shown cells are numbered from 1 below the score row, so they animate in turn.
  int barIndex = 1;
  // Hidden cells use up no number: with both cells shown the gift gets 1 and the garage 2, but
  // with the gift hidden the garage gets 1 and follows the score row without a pause.
  for (PostGameCell* cell : cells) {
    if (!cell) continue;
    // Repeated here for a panel that PrepareAhead never reached, and done before the cell is asked
    // whether it should hide.
    cell->Initialize();
    const bool hide = cell->ShouldHideCompletely();
    cell->GetSceneObject().SetActive(!hide);
    cell->SetCoinStormTarget(coinBar);
    if (hide) continue;
    if (auto* row = cell->GetSceneObject().GetComponent<engine::Animator>()) {
      row->SetInteger("BarIndex", barIndex);
      row->SetTrigger("Show");
    }
    ++barIndex;
  }
}

void PostGamePanel::Update() {
  // Only while this screen is on top and nothing blocks the interface.
  PanelManager* panels = PanelManager::Instance();
  if (!isBeingPresented || !panels || panels->GetActiveNormalPanel() != this) return;
  if (dynamic_cast<MessagePanel*>(panels->GetActivePanel())) return;
  if (UIBlocker* blocker = UIBlocker::Instance(); blocker && blocker->IsEnabled()) return;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Return) && !engine::Input::GetKeyDown(engine::KeyCode::Space))
    return;
  // ActiveInHierarchy makes the keys respect SetPlayButtonShown(false), so the tutorial cannot be
  // skipped from the keyboard.
  if (playButton && playButton->GetSceneObject().ActiveInHierarchy() && playButton->FullyInteractable())
    playButton->OnClick();
}

void PostGamePanel::PlayButtonPressed() {
  Hide(true);
  if (Game* game = Game::Instance()) game->RestartAndPlay();
}

// Calls PlayButtonPressed directly instead of clicking the button. When Play is hidden or not
// interactable the key does nothing here.
void PostGamePanel::OnBackButtonPressed() {
  if (playButton && playButton->GetSceneObject().ActiveSelf() && playButton->FullyInteractable()) PlayButtonPressed();
}

void PostGamePanel::SetPlayButtonShown(bool shown) {
  if (playButton) playButton->GetSceneObject().SetActive(shown);
}

// Finds the gift cell by its type, so the order of the cells does not matter; a null entry fails
// the cast and is passed over.
void PostGamePanel::ConfigureForFreeCoins() {
  for (PostGameCell* cell : cells)
    if (auto* gift = dynamic_cast<PostGameGiftCell*>(cell)) gift->ForceGiftAmountNextRound(FreeCoinsAmount);
  SetPlayButtonShown(false);
}

void PostGamePanel::ConfigureForForcedGarage() {
  for (PostGameCell* cell : cells)
    if (auto* garage = dynamic_cast<PostGameGarageCell*>(cell)) garage->ForceHighlightGarageButton(true);
  SetPlayButtonShown(false);
}

// Undoes the hidden Play button and the garage highlight. A gift amount forced by
// ConfigureForFreeCoins is not touched.
void PostGamePanel::ConfigureForNormal() {
  SetPlayButtonShown(true);
  for (PostGameCell* cell : cells)
    if (auto* garage = dynamic_cast<PostGameGarageCell*>(cell)) garage->ForceHighlightGarageButton(false);
}
