/*
 * Sweeps the grid cells around the car, eats the live pickups within reach and turns each into
 * score, coins or a power-up. CollectPickups finds the cells, CollectPickup acts on the kind and
 * empties the cell, and ScorePoints and AddCoins pay out. Eating and the streak meet in
 * hasCollectedPickup, which CollectPickup sets and OnCentered reads and clears.
 */
#include "play/PlayerPickups.h"

#include <charconv>
#include <cmath>

#include "engine/core/Report.h"
#include "foundation/BWLog.h"
#include "foundation/KindCounterNames.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/TextMesh.h"
#include "foundation/PoolableParticle.h"
#include "foundation/TextEffect.h"
#include "play/Player.h"
#include "play/PlayerPowerups.h"
#include "services/audio/BWAudioManager.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "foundation/ObjectPool.h"
#include "world/spawn/PickupKinds.h"

namespace {

using Brindlewick::BWAudioManager;

void PlaySound(const char* name) { BWAudioManager::Play(name, BWAudioManager::SOUNDS_BANK); }

// Passes a null effect on as a null label, so callers have one pointer to test.
engine::TextMesh* Label(TextEffect* effect) { return effect ? effect->Text() : nullptr; }

const KindCounterNames eatenPickups("play.pickups.", kPickupKinds);

// Effects float where the car drives, under the session's root.
engine::SceneObject* EffectParent(const Player& car) { return car.GetSceneObject().Parent(); }

}  // namespace

void PlayerPickups::CollectPickups() {
  Game* game = car.Session();
  if (!game) return;
  Grid& grid = game->GetGrid();
  const ::Point point = car.GetPoint();
  const ::Point direction = car.Direction();
  // The default radius 0.95 gives 0, so the sweep covers the car's own cell and the one ahead. A
  // radius of 2.5 gives 2, a square of 5 by 5 cells plus one more row or column ahead.
  const int r = static_cast<int>(std::floor(pickupRadius));
  ::Point start = point - ::Point(r, r);
  ::Point end = point + ::Point(r, r);
  // One cell more in the direction of travel, so a pellet goes just before its centre.
  if (direction == ::Point::up || direction == ::Point::right) {
    end = end + direction;
  } else if (direction == ::Point::down || direction == ::Point::left) {
    start = start + direction;
  }
  const engine::Vector3 position = car.GetTransform().LocalPosition();
  const float radiusSquared = pickupRadius * pickupRadius;
  constexpr float columns = static_cast<float>(Grid::Columns);
  for (int z = start.z; z <= end.z; ++z) {
    for (int x = start.x; x <= end.x; ++x) {
      GridCell& cell = grid[::Point(x, z)];
      // Only a shown row holds a live pickup; a hidden one holds its template.
      if (!cell.pickup || !cell.pickup->Template()) continue;
      // Across the side wrap the car may sit at -0.3 while its cell reads 26: measure
      // the shorter way round.
      float dx = static_cast<float>(x) - position.x;
      // With 27 columns, a cell at x 26 and a car at -0.3 give 26.3. That is more than 13.5, so it
      // becomes -0.7 and the pickup is in reach.
      if (dx > columns * 0.5f) dx -= columns;
      if (dx < -columns * 0.5f) dx += columns;
      const float dz = static_cast<float>(z) - position.z;
      // The car's height counts as distance too, so a car lifted higher than the radius collects
      // nothing.
      if (dx * dx + position.y * position.y + dz * dz <= radiusSquared) CollectPickup(cell);
    }
  }
}

void PlayerPickups::CollectPickup(GridCell& cell) {
  // Set for every kind, so a coin or a power pellet also keeps the streak alive although only
  // pellets add points to it.
  hasCollectedPickup = true;
  Poolable* pickup = cell.pickup;
  const PickupType kind = cell.pickupKind;
  eatenPickups.Count(static_cast<std::size_t>(kind));
  switch (kind) {
    case PickupType::Pellet:
      ScorePoints(1, cell);
      PlaySound("PelletPickup");
      break;
    case PickupType::BigPellet:
      ScorePoints(5, cell);
      PlaySound("PelletPickup");
      break;
    case PickupType::Powerup:
      car.Powerups().StartPowerup();
      PlaySound("presentPickUp");
      ObjectPool::Spawn(car.powerupPickupParticles, static_cast<engine::Vector3>(cell.point), EffectParent(car));
      break;
    case PickupType::Coin: AddCoins(1); break;
    case PickupType::BigCoin: AddCoins(5); break;
    case PickupType::None:
    case PickupType::Count:
      Brindlewick::BWLog::LogWarning("A pickup without a kind was eaten; it does nothing");
      break;
  }
  ObjectPool::Despawn(pickup);
  // The object is back in the pool and may be reused, so the cell must let go of it. Otherwise the
  // next sweep could eat it a second time.
  cell.pickup = nullptr;
  cell.pickupKind = PickupType::None;
}

void PlayerPickups::ScorePoints(int value, const GridCell& cell) {
  const int points = value * scoreMultiplier;
  if (Game* game = car.Session()) game->ScorePoints(points);
  // The streak grows by the multiplied points: a big pellet at multiplier 2 adds 10, not 5.
  currentStreak += points;

  const engine::Vector3 centre = static_cast<engine::Vector3>(cell.point);
  auto* trail = static_cast<TextEffect*>(
      ObjectPool::Spawn(car.scoreTrailTemplate, centre + engine::Vector3(0.0f, 0.1f, 0.0f), EffectParent(car)));
  // Sixteen characters hold any 32-bit number, sign included. No terminator is written, so the
  // text's length is taken from where the conversion stopped.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, currentStreak);
  // The text shows the whole streak, but its colour follows this pellet alone: a plain pellet at
  // multiplier 1 is white even when the streak reads 40.
  const engine::Color colour =
      points == 1 ? engine::Color::White() : engine::Color(BonusStreakRed, BonusStreakGreen, BonusStreakBlue, 1.0f);
  if (engine::TextMesh* label = Label(trail)) {
    label->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    label->SetColor(colour);
  }
  ObjectPool::Spawn(car.pelletPickupParticles, centre, EffectParent(car));
}

void PlayerPickups::AddCoins(int value) {
  Player::OnAddCoins.Invoke(value);
  engine::Report::Add("play.coins", value);
  PlaySound("coin");
  // Coin effects hang on the car itself and ride along with it, while a pellet's effects go under
  // the car's parent at the cell.
  ObjectPool::Spawn(car.coinPickupParticles, engine::Vector3(0.0f, 2.0f, 0.0f), &car.GetSceneObject());
  auto* text =
      static_cast<TextEffect*>(ObjectPool::Spawn(car.coinPickupEffect, engine::Vector3(0.0f), &car.GetSceneObject()));
  // CollectPickup passes only 1 or 5, which is why two fixed texts are enough. A coin of another
  // value needs its own text here.
  if (engine::TextMesh* label = Label(text)) label->SetText(value == 1 ? "+1" : "+5");
}

void PlayerPickups::OnCentered() {
  // The flag is read before it is cleared, so each centre judges only the stretch since the one
  // before it.
  if (!hasCollectedPickup) currentStreak = 0;
  hasCollectedPickup = false;
}

void PlayerPickups::ClearStreak() {
  hasCollectedPickup = false;
  currentStreak = 0;
}
