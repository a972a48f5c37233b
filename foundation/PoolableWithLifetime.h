#pragma once
// PoolableWithLifetime: a pooled object that returns itself `lifetime` seconds of real
// time after each spawn (it keeps going while game time is paused).
#include <cstdint>

#include "foundation/Poolable.h"

class PoolableWithLifetime : public Poolable {
 public:
  /// Seconds from spawn to the automatic despawn; data of each template.
  float lifetime = 1.0f;

  /// Schedules DespawnMe after `lifetime` seconds of real time.
  void OnSpawn() override;
  /// Returns this object to the pool.
  void DespawnMe();

 private:
  // Counts spawns: a schedule left over from an earlier spawn (despawned early by its
  // holder) must not despawn the object again, neither in the pool nor in its next life.
  std::uint32_t spawnCount_ = 0;
};
