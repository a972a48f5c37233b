/*
 * Keeps a list of pointers to living enemies and fires an event after each change. Adding and
 * removing both run the membership check first, which only logs a mismatch and never stops the
 * change.
 */
#include "world/spawn/EnemyRegistry.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"
#include "foundation/ObjectPool.h"
#include "foundation/Poolable.h"

EnemyRegistry::EnemyRegistry() {
  enemies.reserve(64);
  despawnScratch.reserve(64);
}

// Enemies are appended, so the list runs from oldest to newest. Listeners run after the push and
// already see the new enemy in Enemies().
void EnemyRegistry::AddEnemy(Poolable& enemy) {
  CheckContainsEnemy(enemy, false);
  enemies.push_back(&enemy);
  OnEnemyAdded.Invoke(enemy);
}

void EnemyRegistry::RemoveEnemy(Poolable& enemy) {
  CheckContainsEnemy(enemy, true);
  // An enemy that isn't listed erases nothing, but OnEnemyRemoved still fires for it.
  auto it = std::find(enemies.begin(), enemies.end(), &enemy);
  if (it != enemies.end()) enemies.erase(it);
  OnEnemyRemoved.Invoke(enemy);
}

void EnemyRegistry::ClearEnemies() {
  // Despawning may unregister the enemy (it calls RemoveEnemy), so walk a copy.
  despawnScratch.assign(enemies.rbegin(), enemies.rend());
  for (Poolable* enemy : despawnScratch) ObjectPool::Despawn(enemy);
}

void EnemyRegistry::CheckContainsEnemy(Poolable& enemy, bool containsEnemy) const {
  const bool contains = std::find(enemies.begin(), enemies.end(), &enemy) != enemies.end();
  if (contains != containsEnemy)
    Brindlewick::BWLog::LogError(std::string("Error while ") + (containsEnemy ? "removing" : "adding") +
                                 " enemy: " + enemy.GetSceneObject().Name());
}
