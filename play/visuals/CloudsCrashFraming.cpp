#include "play/visuals/CloudsCrashFraming.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "play/Player.h"
#include "world/Game.h"
#include "world/Tag.h"

void CloudsCrashFraming::Awake() {
  engine::SceneObject& object = engine::SceneObject::Create("CloudsCrashCamera", &GetSceneObject());
  rig_ = &object.AddComponent<engine::VirtualCamera>();
  // above the usual crash rig, so it wins while it is on
  rig_->SetPriority(30);
  rig_->SetFieldOfView(48.0f);
  // high over the car, looking nearly straight down: the wall is a white bank rolling up
  // the picture over the car instead of a few puffs standing between it and the camera
  rig_->SetFollowOffset(engine::Vector3(0.0f, 10.5f, -3.0f));
  rig_->SetLookAtOffset(engine::Vector3(0.0f, 0.0f, -0.6f));
  rig_->SetEnabled(false);
}

void CloudsCrashFraming::Start() {
  player_ = Player::Instance();
  if (!player_) return;
  rig_->SetFollow(&player_->GetSceneObject());
  rig_->SetLookAt(&player_->GetSceneObject());
  player_->OnRoundEnd.AddListener(this, &CloudsCrashFraming::OnRoundEnd);
  // the world cleared for the menu or the next run puts everything back
  game_ = Game::Instance();
  if (game_) game_->OnGameReset.AddListener(this, &CloudsCrashFraming::Settle);
}

void CloudsCrashFraming::OnDestroy() {
  if (player_ && Player::Instance() == player_)
    player_->OnRoundEnd.RemoveListener(this, &CloudsCrashFraming::OnRoundEnd);
  player_ = nullptr;
  if (game_ && Game::Instance() == game_) game_->OnGameReset.RemoveListener(this, &CloudsCrashFraming::Settle);
  game_ = nullptr;
}

void CloudsCrashFraming::OnRoundEnd(std::string_view reason, int, int, std::string_view) {
  if (reason != Tag::Clouds) return;
  rig_->SetEnabled(true);
  rolling_ = 0.0f;
}

float CloudsCrashFraming::Rolled() const { return billow ? billow->GetTransform().LocalPosition().z : 0.0f; }

void CloudsCrashFraming::Settle() {
  rolling_ = -1.0f;
  if (rig_->Enabled()) rig_->SetEnabled(false);
  if (billow) billow->GetTransform().SetLocalPosition(engine::Vector3(0.0f));
}

void CloudsCrashFraming::Update() {
  if (rolling_ < 0.0f) return;
  rolling_ += engine::Time::UnscaledDeltaTime();
  const float u = std::min(1.0f, rolling_ / std::max(0.01f, rollSeconds));
  const float eased = 1.0f - (1.0f - u) * (1.0f - u);
  if (billow) billow->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, rollRows * eased));
}
