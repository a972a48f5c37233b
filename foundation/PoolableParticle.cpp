/*
 * Looks up the particle system once in Awake, then checks it on each Update and despawns the
 * object when the effect is no longer alive.
 */
#include "foundation/PoolableParticle.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/BWLog.h"
#include "foundation/ObjectPool.h"

void PoolableParticle::Awake() {
  particles = GetSceneObject().GetComponent<engine::ParticleSystem>();
  if (!particles)
    Brindlewick::BWLog::LogError("PoolableParticle on '" + GetSceneObject().Name() +
                                 "' has no ParticleSystem; it never returns itself");
}

void PoolableParticle::Update() {
  if (particles && !particles->IsAlive()) ObjectPool::Despawn(this);
}
