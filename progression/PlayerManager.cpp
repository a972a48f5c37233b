#include "progression/PlayerManager.h"

#include <cstdlib>
#include <limits>

#include "progression/PersistedValues.h"
#include "progression/SessionLink.h"

namespace {

// |amount| as a 64-bit number, so that the smallest int has a magnitude too.
long long Magnitude(int amount) { return std::llabs(static_cast<long long>(amount)); }

}  // namespace

PlayerManager::PlayerManager()
    // Plain defaults until Initialize binds the values to the store.
    : playerLevel(std::make_unique<Observable<int>>(1)),
      playerCoins(std::make_unique<Observable<int>>(0)),
      highScore(std::make_unique<Observable<int>>(0)) {}

PlayerManager::~PlayerManager() = default;

void PlayerManager::Initialize() {
  playerLevel = MakePersistedInt("Player_Level", 1);
  playerCoins = MakePersistedInt("Player_Coins", 0);
  highScore = MakePersistedInt("Player_HighScore", 0);
  sessionSubscribed = SessionLink::SubscribeGameEnd(*this);
}

void PlayerManager::Start() {
  if (!sessionSubscribed) sessionSubscribed = SessionLink::SubscribeGameEnd(*this);
}

void PlayerManager::Deinitialize() {
  if (sessionSubscribed) SessionLink::UnsubscribeGameEnd(*this);
}

void PlayerManager::AddCoins(int amount) {
  const long long sum = static_cast<long long>(playerCoins->Value()) + Magnitude(amount);
  playerCoins->SetValue(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}

bool PlayerManager::SpendCoins(int amount) {
  const long long cost = Magnitude(amount);
  if (playerCoins->Value() < cost) return false;
  playerCoins->SetValue(static_cast<int>(playerCoins->Value() - cost));
  return true;
}

void PlayerManager::RecordRunScore(int score) {
  if (score > highScore->Value()) highScore->SetValue(score);
}

void PlayerManager::OnGameEnd() {
  RecordRunScore(SessionLink::Score());
}
