/*
 * Moves the wall along z in response to session events and the frame update. Register must run
 * first, since it stores the session and subscribes; a reset then parks the wall, the start event
 * places it behind the player, and Update advances it while the session plays. OnDestroy undoes
 * the subscriptions.
 */
#include "world/scenery/Clouds.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "world/Game.h"

void Clouds::Register(Game& session) {
  game = &session;
  session.OnGameReset.AddListener(this, &Clouds::OnGameReset);
  session.OnGameStartTrigger.AddListener(this, &Clouds::OnGameStart);
}

void Clouds::OnDestroy() {
  // The session may already be gone when the whole scene is torn down.
  if (game && Game::Instance() == game) {
    game->OnGameReset.RemoveListener(this, &Clouds::OnGameReset);
    game->OnGameStartTrigger.RemoveListener(this, &Clouds::OnGameStart);
  }
  game = nullptr;
}

void Clouds::OnGameReset() { GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, -1e10f)); }

void Clouds::OnGameStart() {
  const float pz = game ? static_cast<float>(game->PlayerPoint().z) : 0.0f;
  GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, pz - startingDistanceAway));
}

float Clouds::Row() const { return GetTransform().LocalPosition().z; }

float Clouds::Speed(float playerRow) const {
  const float gap = playerRow - Row() - minSpeedDistanceAway;
  // With the defaults, a lead of 40 rows gives 1 + 20 = 21 rows per second; a lead of 20 or less
  // gives 1.
  return minSpeed + std::max(0.0f, gap);
}

void Clouds::Update() {
  if (!game || !game->IsPlaying()) return;
  const float speed = Speed(static_cast<float>(game->PlayerPoint().z));
  engine::Vector3 position = GetTransform().LocalPosition();
  position.z += speed * engine::Time::DeltaTime();
  GetTransform().SetLocalPosition(position);
}
