/*
 * Puts together the player's side of the scene: the swipe manager, the car, its effect templates
 * and the listeners that tell it about enemies. Sparkle and FloatingText register a named template
 * with a function that fills in its components, and BuildPlayerCar stores the results on the
 * Player for later spawning. ConnectPlayerToSession keeps no pointer to the player but looks it up
 * at each event.
 */
#include "play/PlayerSetup.h"

#include <string>

#include "foundation/KindCounterNames.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "foundation/PoolableParticle.h"
#include "foundation/TextEffect.h"
#include "play/Player.h"
#include "play/SwipeManager.h"
#include "play/enemies/Enemy.h"
#include "play/enemies/EnemyTemplates.h"
#include "play/powerups/PowerupHolder.h"
#include "world/Game.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/WorldTemplates.h"
#include "world/spawn/EnemyKinds.h"

namespace {

// The builder captures its values by copy, so it does not depend on this call's arguments still
// being there when it runs. The cast relies on the PoolableParticle that the builder adds.
PoolableParticle* Sparkle(const std::string& name, const engine::Color& colour, int count, int prewarm) {
  return static_cast<PoolableParticle*>(
      WorldTemplates::Register(name, [colour, count, prewarm](engine::SceneObject& o) {
        o.AddComponent<PoolableParticle>().prewarmAmount = prewarm;
        engine::ParticleSettings settings;
        settings.duration = 0.3f;
        settings.maxParticles = count;
        settings.startLifetime = {0.25f, 0.4f};
        settings.startSpeed = {1.5f, 3.0f};
        settings.startSize = {0.08f, 0.14f};
        settings.startColor = colour;
        // The end colour is the same colour at zero alpha, so sparks fade out without changing
        // hue.
        settings.endColor = colour.WithAlpha(0.0f);
        settings.gravity = engine::Vector3(0.0f, -6.0f, 0.0f);
        // All particles leave in one burst at time zero. The burst equals maxParticles, so the cap
        // never cuts it short; raise both together.
        settings.bursts.push_back({0.0f, count});
        settings.coneAngle = 60.0f;
        o.AddComponent<engine::ParticleSystem>(settings);
      }));
}

TextEffect* FloatingText(const std::string& name, std::string_view text, float size, float lifetime, int prewarm) {
  // The view may point at characters that are gone by the time the builder runs, so the lambda
  // captures a string of its own.
  const std::string label(text);
  return static_cast<TextEffect*>(
      WorldTemplates::Register(name, [label, size, lifetime, prewarm](engine::SceneObject& o) {
        TextEffect& effect = o.AddComponent<TextEffect>();
        effect.prewarmAmount = prewarm;
        effect.lifetime = lifetime;
        engine::TextMesh& mesh = o.AddComponent<engine::TextMesh>();
        mesh.SetText(label);
        mesh.SetFontSize(size);
        mesh.SetFacesCamera(true);
      }));
}

}  // namespace

void RegisterPlayTemplates() { EnemyTemplates::Register(); }

void BuildPowerups(engine::SceneObject& holder) { PowerupHolder::Build(holder); }

Player& BuildPlayerCar(engine::SceneObject& root) {
  engine::SceneObject& swipes = engine::SceneObject::Create("SwipeManager", &root);
  swipes.AddComponent<SwipeManager>();

  engine::SceneObject& car = engine::SceneObject::Create("PlayerCar", &root);
  car.SetTag(std::string(Tag::Player));
  car.SetLayer(Layer::Player);
  Player& player = car.AddComponent<Player>();
  // Narrower than a cell, so cars on neighbouring columns never touch.
  car.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f, 0.5f, 0.0f), engine::Vector3(0.8f, 1.0f, 0.8f));
  // The last two numbers are the sparks in a burst and the template's prewarm amount: 6 and 24 for
  // a pellet, against 16 and 2 for a power-up.
  player.pelletPickupParticles = Sparkle("Effects.PelletSparkle", engine::Color::FromBytes(255, 236, 140), 6, 24);
  player.coinPickupParticles = Sparkle("Effects.CoinSparkle", engine::Color::FromBytes(255, 200, 40), 10, 4);
  player.powerupPickupParticles = Sparkle("Effects.PowerupSparkle", engine::Color::FromBytes(120, 220, 255), 16, 2);
  // The "1" is only a starting text, which PlayerPickups::ScorePoints replaces with the current
  // streak on each spawn.
  player.scoreTrailTemplate = FloatingText("Effects.ScoreTrail", "1", 0.4f, 0.6f, 16);
  // a magnet sweeps up a dozen coins within one text's life
  player.coinPickupEffect = FloatingText("Effects.CoinText", "+1", 0.5f, 0.8f, 12);
  player.springBonusPointsText = FloatingText("Effects.SpringBonus", "bonus", 0.5f, 0.8f, 2);
  car.SetActive(false);
  return player;
}

void ConnectPlayerToSession(Game& game) {
  // Counters made once here, so counting a car as it joins never allocates.
  static const KindCounterNames spawnedCounters("enemies.spawned.", kEnemyKinds);
  // The counters are static and outlive a session, so each call sets them back to zero for the new
  // one.
  spawnedCounters.Zero();
  game.EnemyCars().OnEnemyAdded.AddListener(&spawnedCounters, [](Poolable& enemy) {
    auto* car = dynamic_cast<Enemy*>(&enemy);
    // A pooled object that is not an Enemy is neither counted nor passed to the player.
    if (!car) return;
    spawnedCounters.Count(static_cast<std::size_t>(EnemyKindIndex(car->Kind())));
    // Counting comes first and does not need a player, so a car that joins while there is none is
    // still counted.
    if (Player* player = Player::Instance()) player->AddEnemy(*car);
  });
  // Leaving cars are not subtracted, because the counters tally arrivals: three cars in and one
  // out still count as three.
  game.EnemyCars().OnEnemyRemoved.AddListener(&spawnedCounters, [](Poolable& enemy) {
    Player* player = Player::Instance();
    if (auto* car = dynamic_cast<Enemy*>(&enemy); player && car) player->RemoveEnemy(*car);
  });
}
