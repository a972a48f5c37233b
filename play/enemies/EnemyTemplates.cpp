#include "play/enemies/EnemyTemplates.h"

#include <string>
#include <string_view>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "play/enemies/ChargeEnemy.h"
#include "play/enemies/DownEnemy.h"
#include "play/enemies/DumbEnemy.h"
#include "play/enemies/SleepEnemy.h"
#include "play/enemies/TeethEnemy.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/WorldPiece.h"
#include "world/WorldTemplates.h"

namespace {

constexpr int EnemyPrewarm = 4;

// Speeds in cells per second. The player's car drives at 10: the chasers are a little
// slower so a run can be escaped by steering, the charger is much faster while it
// charges, and eaten enemies always flee at 10.
constexpr float DumbSpeed = 7.0f;
constexpr float DownSpeed = 6.0f;
constexpr float TeethSpeed = 8.0f;
constexpr float SleepSpeed = 9.0f;
constexpr float ChargeSpeed = 15.0f;

// The shared part of every enemy car: collider, tag, layer and the look's marker.
template <class Kind>
Kind& MakeCar(engine::SceneObject& object, EnemyType type, float speed) {
  Kind& car = object.AddComponent<Kind>();
  car.prewarmAmount = EnemyPrewarm;
  car.speed = speed;
  object.SetTag(std::string(Tag::Enemy));
  object.SetLayer(Layer::Enemy);
  // A little narrower than a cell, like the player's car, so neighbouring columns never touch.
  object.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f, 0.5f, 0.0f), engine::Vector3(0.6f, 1.0f, 0.6f));
  WorldPiece& piece = object.AddComponent<WorldPiece>();
  piece.kind = WorldPiece::Kind::EnemyCar;
  piece.enemyType = type;
  return car;
}

}  // namespace

void EnemyTemplates::Register() {
  Layer::Initialize();
  // The counters exist from the start, so counting during a run never allocates.
  for (std::string_view kind : {"DumbEnemy", "DownEnemy", "ChargeEnemy", "SleepEnemy", "TeethEnemy"}) {
    engine::Report::Add("enemies.eaten." + std::string(kind), 0);
    engine::Report::Add("enemies.swept." + std::string(kind), 0);
  }
  WorldTemplates::Register("DumbEnemy", [](engine::SceneObject& o) {
    MakeCar<DumbEnemy>(o, EnemyType::DumbEnemy, DumbSpeed);
  });
  WorldTemplates::Register("DownEnemy", [](engine::SceneObject& o) {
    MakeCar<DownEnemy>(o, EnemyType::DownEnemy, DownSpeed);
  });
  WorldTemplates::Register("TeethEnemy", [](engine::SceneObject& o) {
    MakeCar<TeethEnemy>(o, EnemyType::TeethEnemy, TeethSpeed);
  });
  WorldTemplates::Register("ChargeEnemy", [](engine::SceneObject& o) {
    ChargeEnemy& car = MakeCar<ChargeEnemy>(o, EnemyType::ChargeEnemy, ChargeSpeed);
    car.chargeCooldown = 0.5f;
  });
  WorldTemplates::Register("SleepEnemy", [](engine::SceneObject& o) {
    SleepEnemy& car = MakeCar<SleepEnemy>(o, EnemyType::SleepEnemy, SleepSpeed);
    car.awakeMovesMin = 10;
    car.awakeMovesMax = 20;
    car.wakeUpDelay = 0.75f;
    // The floating "Zzz" above a sleeping car.
    engine::SceneObject& effect = engine::SceneObject::Create("SleepEffect", &o);
    effect.GetTransform().SetLocalPosition(engine::Vector3(0.0f, 1.5f, 0.0f));
    WorldVisuals::Apply(effect, "Effects.Sleep");
    car.asleepObject = &effect;
  });
}
