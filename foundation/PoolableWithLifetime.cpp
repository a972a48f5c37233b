/*
 * Gives each spawn its own delayed despawn, which acts only while that spawn is current.
 */
#include "foundation/PoolableWithLifetime.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "foundation/ObjectPool.h"

void PoolableWithLifetime::OnSpawn() {
  const std::uint32_t spawn = ++spawnCount_;
  engine::Handle<PoolableWithLifetime> self(this);
  engine::Tweens::DelayedCall(
      lifetime,
      [self, spawn] {
        PoolableWithLifetime* item = self.Get();
        // After an early despawn and respawn, the first call holds 1 while the count is 2, so it
        // does nothing.
        if (item && item->spawnCount_ == spawn && item->GetSceneObject().ActiveSelf()) item->DespawnMe();
      },
      true);
}

void PoolableWithLifetime::DespawnMe() { ObjectPool::Despawn(this); }
