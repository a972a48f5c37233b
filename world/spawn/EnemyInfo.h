#pragma once

#include <string>
#include <vector>

class Poolable;

// How an enemy kind drives, from its entry in the enemy info asset. Every kind has a
// speed; the other fields are read by the kinds they concern (the charger's cooldown,
// the sleeper's moves and wake-up delay). The defaults are only the fallback of an
// asset that cannot be read.
struct EnemyTuning {
  /// Cells per second. The player's car drives at 10.
  float speed = 7.0f;
  /// Seconds a charger waits after a charge before it looks again.
  float chargeCooldown = 0.5f;
  /// A sleeper chases for awakeMovesMin..awakeMovesMax-1 cells once woken.
  int awakeMovesMin = 10;
  int awakeMovesMax = 20;
  /// Seconds between the player coming near and a sleeper driving off.
  float wakeUpDelay = 0.75f;
};

// One enemy kind: the car to spawn and the models it drives in turn.
class EnemyInfo {
 public:
  /// The enemy car template (its behaviour comes with the template's components).
  Poolable* enemyTemplate = nullptr;
  /// Car models this kind drives, used one after the other.
  std::vector<Poolable*> alternateRigTemplates;
  /// Tuning data kept with the kind; the run itself does not read them.
  float spawnChanceOffset = 0.0f;
  float spawnChanceMultiplier = 1.0f;
  /// How the kind drives (read by its car template).
  EnemyTuning tuning;
  /// Next model to hand out. Keeps counting across runs while the application runs.
  int rigTemplateIndex = 0;

  /// Names the asset gives the templates above; the session resolves them once.
  std::string enemyTemplateName;
  std::vector<std::string> rigTemplateNames;

  /// The model for a newly shown enemy of this kind: the next one in turn, skipping
  /// `playerRig` (the model the player drives). Null when the kind has no models.
  Poolable* NextRigTemplate(const Poolable* playerRig);
};
