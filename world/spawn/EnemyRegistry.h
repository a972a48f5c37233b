#pragma once
// EnemyRegistry: the session's list of living enemy cars. A car joins when it gets its
// model and leaves when it dies or is despawned alive; each change is announced, so the
// player's car (a layer above) can tell its running power-up about the car.
#include <vector>

#include "foundation/Handler.h"

class Poolable;

class EnemyRegistry {
 public:
  /// An enemy car joined or left the list.
  Handler<Poolable&> OnEnemyAdded;
  Handler<Poolable&> OnEnemyRemoved;

  EnemyRegistry();

  const std::vector<Poolable*>& Enemies() const { return enemies; }
  void AddEnemy(Poolable& enemy);
  void RemoveEnemy(Poolable& enemy);
  /// Despawns every enemy, last first.
  void ClearEnemies();
  /// Logs an error when whether `enemy` is registered differs from `containsEnemy`.
  void CheckContainsEnemy(Poolable& enemy, bool containsEnemy) const;

 private:
  std::vector<Poolable*> enemies;
  std::vector<Poolable*> despawnScratch;
};
