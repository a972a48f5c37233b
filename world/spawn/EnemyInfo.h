#pragma once

#include <string>
#include <vector>

class Poolable;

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
  /// Next model to hand out. Keeps counting across runs while the application runs.
  int rigTemplateIndex = 0;

  /// Names the asset gives the templates above; the session resolves them once.
  std::string enemyTemplateName;
  std::vector<std::string> rigTemplateNames;

  /// The model for a newly shown enemy of this kind: the next one in turn, skipping
  /// `playerRig` (the model the player drives). Null when the kind has no models.
  Poolable* NextRigTemplate(const Poolable* playerRig);
};
