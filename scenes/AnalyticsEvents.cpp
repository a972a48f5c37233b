/*
 * Turns gameplay events into analytics calls through plain functions that hold no state.
 * ConnectAnalyticsEvents looks up the run, the player and the character manager separately, so one
 * that is absent does not stop the others from being connected. It has to run after they are
 * created, as it does not wait for them.
 */
#include "scenes/AnalyticsEvents.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "play/Player.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "services/analytics/BWAnalytics.h"
#include "services/analytics/BWAnalyticsSession.h"
#include "services/analytics/ZippityAnalytics.h"
#include "world/Game.h"

namespace {

void OnRunStarted() {
  if (Brindlewick::BWAnalyticsSession* session = Brindlewick::BWAnalytics::Session()) session->LevelStart();
}

void OnRoundEnd(std::string_view reason, int distance, int score, std::string_view segment) {
  // Only the level timing depends on an analytics session; the round-end event below is sent
  // without one too.
  if (Brindlewick::BWAnalyticsSession* session = Brindlewick::BWAnalytics::Session()) session->LevelEnd();
  ZippityAnalytics::RoundEnd(reason, static_cast<float>(distance), score, segment);
}

void OnLevelUp(const std::string& characterName, int level) {
  ZippityAnalytics::CharacterUnlocked(characterName, level);
}

}  // namespace

void ConnectAnalyticsEvents() {
  engine::Engine& engine = engine::Engine::Current();
  // Removed first: a scene built again must not send each event twice.
  if (Game* game = engine.FindFirst<Game>()) {
    game->OnGameStart.RemoveListener(Callback<>(&OnRunStarted));
    game->OnGameStart.AddListener(Callback<>(&OnRunStarted));
  }
  if (Player* player = engine.FindFirst<Player>()) {
    // One callback value serves both calls, so the listener removed is the same as the one added.
    const Callback<std::string_view, int, int, std::string_view> roundEnd(&OnRoundEnd);
    player->OnRoundEnd.RemoveListener(roundEnd);
    player->OnRoundEnd.AddListener(roundEnd);
  }
  if (CharacterManager* characters = CharacterManager::Instance())
    for (CharacterObject* character : characters->Characters()) {
      const Callback<const std::string&, int> levelUp(&OnLevelUp);
      character->OnLevelUp.RemoveListener(levelUp);
      character->OnLevelUp.AddListener(levelUp);
    }
}
