#include "play/PlayerFollow.h"

#include "engine/core/SceneObject.h"
#include "play/Player.h"

void PlayerFollow::Awake() { player = engine::Handle<Player>(Player::Instance()); }

void PlayerFollow::Update() {
  // The car may be created after this object (scene order): take it once it exists.
  if (!player) player = engine::Handle<Player>(Player::Instance());
  Player* car = player.Get();
  if (!car) return;
  engine::Vector3 position = GetTransform().LocalPosition();
  position.z = car->GetTransform().LocalPosition().z;
  GetTransform().SetLocalPosition(position);
}
