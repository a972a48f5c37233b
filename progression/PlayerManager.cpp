#include "progression/PlayerManager.h"

#include <cstdlib>
#include <limits>

#include "foundation/ObservableRegistry.h"
#include "play/Player.h"
#include "progression/PersistedValues.h"
#include "world/Game.h"

namespace {

// |amount| as a 64-bit number, so that the smallest int has a magnitude too.
long long Magnitude(int amount) { return std::llabs(static_cast<long long>(amount)); }

// Screens name these values ("PlayerManager.PlayerCoins"). The names are known from the
// start; they resolve once a manager has initialized (and has made its stored values),
// and say that the manager is missing before that and after it is gone.
const bool registeredForLookUps = [] {
  ObservableRegistry::Register<PlayerManager>("PlayerManager")
      .Property("PlayerLevel", &PlayerManager::PlayerLevel)
      .Property("PlayerCoins", &PlayerManager::PlayerCoins)
      .Property("HighScore", &PlayerManager::HighScore);
  return true;
}();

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
  Player::OnAddCoins.AddListener(this, &PlayerManager::AddCoins);
  SubscribeSession();
}

void PlayerManager::Start() { SubscribeSession(); }

void PlayerManager::SubscribeSession() {
  if (session) return;
  Game* game = Game::Instance();
  if (!game) return;  // no run world (tests, the balancing tool): Start tries again
  game->OnGameEnd.AddListener(this, &PlayerManager::OnGameEnd);
  session = engine::Handle<Game>(game);
}

void PlayerManager::Deinitialize() {
  Player::OnAddCoins.RemoveListener(this, &PlayerManager::AddCoins);
  if (Game* game = session.Get()) game->OnGameEnd.RemoveListener(this, &PlayerManager::OnGameEnd);
  session = {};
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
  if (Game* game = session.Get()) RecordRunScore(game->Score().Value());
}
