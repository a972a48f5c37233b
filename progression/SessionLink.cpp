/*
 * Forwards calls from the progression classes to the game session. The session is looked up again
 * on each call and no pointer is kept, so a session that appears or goes between calls is noticed.
 * The subscribe calls return whether there was a session to listen to, and the caller has to act
 * on false, since nothing here retries.
 */
#include "progression/SessionLink.h"

#include "progression/CharacterManager.h"
#include "progression/PlayerManager.h"
#include "world/Game.h"

int SessionLink::Score() {
  Game* game = Game::Instance();
  return game ? game->Score().Value() : 0;
}

bool SessionLink::IsPlaying() {
  Game* game = Game::Instance();
  return game && game->IsPlaying();
}

void SessionLink::ScorePoints(int points) {
  if (Game* game = Game::Instance()) game->ScorePoints(points);
}

// Asks the class and not an instance, so it needs no session check.
bool SessionLink::DebugMode() { return Game::DebugMode(); }

void SessionLink::SwitchCharacter() {
  if (Game* game = Game::Instance()) game->SwitchCharacter();
}

void SessionLink::SetPowerPelletTemplate(Poolable* pellet) {
  // A boost with no pellet of its own keeps the scene's, so a run always has one.
  if (Game* game = Game::Instance(); game && pellet) game->powerPelletTemplate = pellet;
}

bool SessionLink::SubscribeGameEnd(PlayerManager& player) {
  Game* game = Game::Instance();
  if (!game) return false;
  game->OnGameEnd.AddListener(&player, &PlayerManager::OnGameEnd);
  return true;
}

void SessionLink::UnsubscribeGameEnd(PlayerManager& player) {
  // Names the same object and method as the subscription, which is how the listener is identified.
  if (Game* game = Game::Instance()) game->OnGameEnd.RemoveListener(&player, &PlayerManager::OnGameEnd);
}

bool SessionLink::SubscribePlayerDie(CharacterManager& characters) {
  Game* game = Game::Instance();
  if (!game) return false;
  game->OnPlayerDie.AddListener(&characters, &CharacterManager::OnPlayerDie);
  return true;
}

void SessionLink::UnsubscribePlayerDie(CharacterManager& characters) {
  if (Game* game = Game::Instance()) game->OnPlayerDie.RemoveListener(&characters, &CharacterManager::OnPlayerDie);
}
