#include "play/enemies/EnemyTemplates.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/BWLog.h"
#include "play/enemies/ChargeEnemy.h"
#include "play/enemies/DownEnemy.h"
#include "play/enemies/DumbEnemy.h"
#include "play/enemies/SleepEnemy.h"
#include "play/enemies/TeethEnemy.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/WorldPiece.h"
#include "world/WorldTemplates.h"
#include "world/spawn/EnemyInfoAsset.h"
#include "world/spawn/EnemyKinds.h"

namespace {

constexpr int EnemyPrewarm = 4;

// Adds the behaviour of one kind to a car template and returns it.
using AddBehaviour = Enemy& (*)(engine::SceneObject& object, const EnemyKindRow& row);

template <class Kind>
Enemy& Add(engine::SceneObject& object, const EnemyKindRow&) {
  return object.AddComponent<Kind>();
}

// The sleeper also carries the effect it shows while asleep, dressed with its kind's look.
template <>
Enemy& Add<SleepEnemy>(engine::SceneObject& object, const EnemyKindRow& row) {
  SleepEnemy& car = object.AddComponent<SleepEnemy>();
  engine::SceneObject& effect = engine::SceneObject::Create("SleepEffect", &object);
  effect.GetTransform().SetLocalPosition(engine::Vector3(0.0f, 1.5f, 0.0f));
  WorldVisuals::Apply(effect, row.effectLook);
  car.asleepObject = &effect;
  return car;
}

// The behaviour of each enemy kind, by its row in kEnemyKinds. A row without one here
// is an error at start-up that names the kind.
struct KindBehaviour {
  EnemyType type;
  AddBehaviour add;
};
constexpr KindBehaviour kBehaviours[] = {
    {EnemyType::DumbEnemy, &Add<DumbEnemy>},     {EnemyType::DownEnemy, &Add<DownEnemy>},
    {EnemyType::ChargeEnemy, &Add<ChargeEnemy>}, {EnemyType::SleepEnemy, &Add<SleepEnemy>},
    {EnemyType::TeethEnemy, &Add<TeethEnemy>},
};

AddBehaviour BehaviourOf(EnemyType type) {
  for (const KindBehaviour& behaviour : kBehaviours)
    if (behaviour.type == type) return behaviour.add;
  return nullptr;
}

constexpr std::size_t CarChildrenAhead = 6;

// A whole enemy car: its behaviour and tuning, collider, tag, layer and the look's marker.
void BuildCar(engine::SceneObject& object, const EnemyKindRow& row, AddBehaviour add, const EnemyTuning& tuning) {
  Enemy& car = add(object, row);
  car.prewarmAmount = EnemyPrewarm;
  car.ApplyTuning(tuning);
  object.SetTag(std::string(Tag::Enemy));
  object.SetLayer(Layer::Enemy);
  // A little narrower than a cell, like the player's car, so neighbouring columns never touch.
  object.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f, 0.5f, 0.0f), engine::Vector3(0.6f, 1.0f, 0.6f));
  WorldPiece& piece = object.AddComponent<WorldPiece>();
  piece.kind = WorldPiece::Kind::EnemyCar;
  piece.enemyType = row.type;
  // Room for the model rig and its decorations, made with the copy (ahead of play), not
  // when the copy is first shown.
  object.ReserveChildren(CarChildrenAhead);
}

}  // namespace

int EnemyTemplates::Register(const std::string& enemyInfoPath) {
  Layer::Initialize();
  // The counters exist from the start, so counting during a run never allocates.
  Enemy::PrepareCounters();
  EnemyInfoAsset asset;
  std::string error;
  const bool loaded = EnemyInfoAsset::LoadFile(enemyInfoPath, asset, error);
  if (!loaded) Brindlewick::BWLog::LogError("Enemy tuning not loaded, the enemy cars drive on defaults: " + error);
  int missing = 0;
  for (const EnemyKindRow& row : kEnemyKinds) {
    const AddBehaviour add = BehaviourOf(row.type);
    if (!add) {
      Brindlewick::BWLog::LogError("Enemy kind " + std::string(row.name) +
                                   " has no behaviour: add its class to the list in play/enemies/EnemyTemplates.cpp");
      ++missing;
      continue;
    }
    const EnemyTuning tuning = loaded ? asset.Find(row.type)->tuning : EnemyTuning{};
    WorldTemplates::Register(std::string(row.templateName),
                             [&row, add, tuning](engine::SceneObject& object) { BuildCar(object, row, add, tuning); });
  }
  return missing;
}
