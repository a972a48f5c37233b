#pragma once

// EntitySpawnChance: how likely each slot of a segment is to get one entity of a kind.
// Rather than a fixed probability, every segment works out how many entities it should
// hold from a per-slot chance that ramps from a base towards a final value, adds what
// earlier segments owed (or over-delivered), and spreads that evenly over its slots.
// Each success pays one off, so spawns per segment follow the ramp closely.
class EntitySpawnChance {
 public:
  EntitySpawnChance() = default;
  /// The data triple: per-slot chance at the start, where the ramp stops, and its step.
  EntitySpawnChance(float baseSpawnChance, float finalSpawnChance, float spawnChanceIncrement)
      : baseSpawnChance(baseSpawnChance),
        finalSpawnChance(finalSpawnChance),
        spawnChanceIncrement(spawnChanceIncrement) {}

  /// Takes the data of `from` with its base scaled by `multiplier`; restarts the ramp
  /// at that base and forgets any debt. The per-slot chance in force is kept.
  void Set(const EntitySpawnChance& from, float multiplier = 1.0f);
  /// Parks the chance between runs: per-slot chance `unsetChance`, an unbounded debt.
  void Reset(float unsetChance);
  /// Starts the next segment with `entityCount` slots: adds this segment's share at the
  /// current ramp point, steps the ramp, and spreads the debt over the slots.
  void IncrementSpawnChance(float entityCount);
  /// Decides one slot: true (and one debt paid) with the current per-slot chance, never
  /// when nothing is owed. Draws from the engine's random generator only when owed.
  bool NextBool();

  float BaseSpawnChance() const { return baseSpawnChance; }
  float FinalSpawnChance() const { return finalSpawnChance; }
  float SpawnChanceIncrement() const { return spawnChanceIncrement; }
  void SetSpawnChanceIncrement(float value) { spawnChanceIncrement = value; }
  float IncrementingSpawnChance() const { return incrementingSpawnChance; }
  /// Per-slot probability for the current segment (may exceed 1 or be infinite).
  float CurrentSpawnChance() const { return entitySpawnChance; }
  /// Spawns still owed in the current segment; negative after over-delivery.
  float ExpectedSpawnCount() const { return expectedSpawnCount; }

 private:
  float baseSpawnChance = 0.0f;
  float finalSpawnChance = 0.0f;
  float spawnChanceIncrement = 0.0f;
  float incrementingSpawnChance = 0.0f;
  float entitySpawnChance = 0.0f;
  float expectedSpawnCount = 0.0f;
};
