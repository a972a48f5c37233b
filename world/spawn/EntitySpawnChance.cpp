#include "world/spawn/EntitySpawnChance.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"

void EntitySpawnChance::Set(const EntitySpawnChance& from, float multiplier) {
  baseSpawnChance = from.baseSpawnChance * multiplier;
  finalSpawnChance = from.finalSpawnChance;
  spawnChanceIncrement = from.spawnChanceIncrement;
  expectedSpawnCount = 0.0f;
  incrementingSpawnChance = baseSpawnChance;
}

void EntitySpawnChance::Reset(float unsetChance) {
  entitySpawnChance = unsetChance;
  expectedSpawnCount = std::numeric_limits<float>::infinity();
}

void EntitySpawnChance::IncrementSpawnChance(float entityCount) {
  // The ramp point before this segment's step is the one that applies to it.
  expectedSpawnCount += std::clamp(incrementingSpawnChance, 0.0f, 1.0f) * entityCount;
  const float next = incrementingSpawnChance + spawnChanceIncrement;
  if (spawnChanceIncrement > 0.0f) {
    incrementingSpawnChance = std::min(next, finalSpawnChance);
  } else if (spawnChanceIncrement < 0.0f) {
    incrementingSpawnChance = std::max(next, finalSpawnChance);
  } else {
    incrementingSpawnChance = next;
  }
  // A segment without slots gets an infinite or undefined chance; no slot asks it.
  entitySpawnChance = expectedSpawnCount / entityCount;
}

bool EntitySpawnChance::NextBool() {
  // Written as negations so that an undefined (NaN) chance also says no.
  if (!(expectedSpawnCount > 0.0f) || !(entitySpawnChance > 0.0f)) return false;
  const float r = engine::Random::Range(0.0f, 1.0f);
  if (r <= std::clamp(entitySpawnChance, 0.0f, 1.0f)) {
    expectedSpawnCount -= 1.0f;
    return true;
  }
  return false;
}
