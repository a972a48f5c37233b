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
  if (!counting) {
    if (engine::BoxCollider* box = stretched.Get()) {
      box->SetCenter(ownCenter);
      box->SetSize(ownSize);
    }
    stretched.Reset();
    return;
  }
  Player* car = GetPlayer();
  auto* box = car ? car->GetSceneObject().GetComponent<engine::BoxCollider>() : nullptr;
  if (!box) return;
  // Remember the car's own box only once: a spring that starts again while it runs
  // must not take the stretched box for the car's own.
  if (stretched.Get() != box) {
    stretched = engine::Handle<engine::BoxCollider>(box);
    ownCenter = box->Center();
    ownSize = box->Size();
  }
  // Width and height stay; only the depth changes, and the box reaches forward.
  box->SetCenter(engine::Vector3(ownCenter.x, ownCenter.y, ownCenter.z + 0.5f));
  box->SetSize(engine::Vector3(ownSize.x, ownSize.y, extendedSize));
}

void Spring::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  Powerup::OnCountingChangedForEnemy(enemy, counting);
  enemy.GetSceneObject().SetTag(std::string(counting ? Tag::Untagged : Tag::Enemy));
}

void Spring::ApplyTuning(const PowerupTuning& tuning) {
  Powerup::ApplyTuning(tuning);
  extendedSize = tuning.extendedSize;
}
