#include "play/powerups/Spring.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "play/powerups/PowerupTuningAsset.h"
#include "world/Tag.h"
#include <string>


void Spring::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  Player* car = GetPlayer();
  auto* box = car ? car->GetSceneObject().GetComponent<engine::BoxCollider>() : nullptr;
  if (!box) return;
  // Width and height stay; only the depth and the centre along the car change.
  engine::Vector3 size = box->Size();
  size.z = counting ? extendedSize : defaultSize;
  box->SetCenter(engine::Vector3(0.0f, 0.5f, counting ? 0.5f : 0.0f));
  box->SetSize(size);
}

void Spring::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  Powerup::OnCountingChangedForEnemy(enemy, counting);
  enemy.GetSceneObject().SetTag(std::string(counting ? Tag::Untagged : Tag::Enemy));
}

void Spring::ApplyTuning(const PowerupTuning& tuning) {
  Powerup::ApplyTuning(tuning);
  defaultSize = tuning.defaultSize;
  extendedSize = tuning.extendedSize;
}
