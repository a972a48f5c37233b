#include "world/WorldContent.h"

#include <algorithm>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "world/boosts/Boost.h"
#include "world/boosts/BoostLibrary.h"
#include "world/Game.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/WorldPiece.h"
#include "world/WorldTemplates.h"
#include "world/spawn/EnemyInfoAsset.h"
#include "world/spawn/PickupKinds.h"

namespace {

// Ready copies after the pool is filled ahead: enough for a full shown band, so a
// normal run never grows a pool while it plays.
constexpr int PelletPrewarm = 420;
constexpr int RarePickupPrewarm = 24;
constexpr int PropPrewarm = 32;
// Copies of each enemy car model made before the first run: a street wears up to three
// of one model at once, and building one mid-run costs a frame a hundred allocations.
constexpr int EnemyCarModelPrewarm = 3;

// The template of pickup kind `type`, registered under `name` (its row's template name,
// or a power pellet's own) with its row's tag.
Poolable* Pickup(const std::string& name, PickupType type, int prewarm) {
  return WorldTemplates::Register(name, [type, prewarm](engine::SceneObject& object) {
    Poolable& poolable = object.AddComponent<Poolable>();
    poolable.prewarmAmount = prewarm;
    object.SetTag(std::string(FindPickupKind(type)->tag));
    object.SetLayer(Layer::Pickup);
    WorldPiece& piece = object.AddComponent<WorldPiece>();
    piece.kind = WorldPiece::Kind::Pickup;
    piece.pickupType = type;
  });
}

Poolable* Pickup(PickupType type, int prewarm) {
  return Pickup(std::string(FindPickupKind(type)->templateName), type, prewarm);
}

Poolable* Piece(const std::string& name, WorldPiece::Kind kind, int prewarm) {
  return WorldTemplates::Register(name, [kind, prewarm](engine::SceneObject& object) {
    object.AddComponent<Poolable>().prewarmAmount = prewarm;
    object.AddComponent<WorldPiece>().kind = kind;
  });
}

}  // namespace

Poolable* WorldContent::PropTemplate(const std::string& name, Point size, GridCellGroup group) {
  return WorldTemplates::Register(name, [size, group](engine::SceneObject& object) {
    object.AddComponent<Poolable>().prewarmAmount = PropPrewarm;
    WorldPiece& piece = object.AddComponent<WorldPiece>();
    piece.kind = WorldPiece::Kind::Prop;
    piece.footprint = size;
    piece.group = group;
  });
}

Poolable* WorldContent::EnemyCarTemplate(const std::string& name, EnemyType type) {
  return WorldTemplates::Register(name, [type](engine::SceneObject& object) {
    object.AddComponent<Poolable>().prewarmAmount = 4;
    object.SetTag(std::string(Tag::Enemy));
    object.SetLayer(Layer::Enemy);
    WorldPiece& piece = object.AddComponent<WorldPiece>();
    piece.kind = WorldPiece::Kind::EnemyCar;
    piece.enemyType = type;
  });
}

Poolable* WorldContent::CarModelTemplate(const std::string& name) {
  return Piece(name, WorldPiece::Kind::CarModel, 0);
}

Poolable* WorldContent::PowerPelletTemplate(const std::string& boostName) {
  return Pickup(std::string(FindPickupKind(PickupType::Powerup)->templateName) + "." + boostName, PickupType::Powerup,
                RarePickupPrewarm);
}

void WorldContent::RegisterEnemyTemplates(const std::string& enemyInfoPath) {
  EnemyInfoAsset asset;
  std::string error;
  if (!EnemyInfoAsset::LoadFile(enemyInfoPath, asset, error)) return;  // the session reports it
  for (int i = 0; i < kEnemyKindCount; ++i) {
    const EnemyInfo& info = asset.Enemies()[static_cast<std::size_t>(i)];
    EnemyCarTemplate(info.enemyTemplateName, static_cast<EnemyType>(i + 1));
    for (const std::string& rig : info.rigTemplateNames)
      if (Poolable* model = CarModelTemplate(rig))
        model->prewarmAmount = std::max(model->prewarmAmount, EnemyCarModelPrewarm);
  }
}

void WorldContent::Assign(Game& game) {
  Layer::Initialize();  // the builders tag copies with the layers
  game.Placement().pelletTemplate = Pickup(PickupType::Pellet, PelletPrewarm);
  game.Placement().powerPelletTemplate = PowerPelletTemplate("Default");
  game.Placement().coinPickupTemplate = Pickup(PickupType::Coin, RarePickupPrewarm * 2);
  game.Placement().bigCoinPickupTemplate = Pickup(PickupType::BigCoin, RarePickupPrewarm);
  game.Placement().bigPelletPickupTemplate = Pickup(PickupType::BigPellet, RarePickupPrewarm);
  game.leftTunnelTemplate = Piece("TunnelLeft", WorldPiece::Kind::Tunnel, 8);
  game.rightTunnelTemplate = Piece("TunnelRight", WorldPiece::Kind::Tunnel, 8);
  game.Streaming().sideCellTemplate = Piece("SideStrip", WorldPiece::Kind::SideStrip, RowStreaming::sideGridLength);
  game.startCellTemplate = Piece("StartCell", WorldPiece::Kind::StartCell, 1);
  RegisterEnemyTemplates(game.Placement().enemyInfoPath);
  // Each active boost has a power pellet of its own (its look tells the power-up apart);
  // the selected character's is the one a run places.
  BoostLibrary& boosts = BoostLibrary::Shared();
  for (const auto& boost : boosts.Boosts()) {
    if (!boost->ActiveBoost() || boost->GameSprite()) continue;
    if (Boost* editable = boosts.FindMutable(boost->Name()))
      editable->SetGameSprite(PowerPelletTemplate(boost->Name()));
  }
}
