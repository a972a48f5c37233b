#pragma once
// PoolableParticle: a pooled particle effect that returns itself to the pool once the
// effect (child effects included) has finished.
#include "foundation/Poolable.h"

namespace engine {
class ParticleSystem;
}

class PoolableParticle : public Poolable {
 public:
  void Awake() override;
  void Update() override;
  void OnSpawn() override {}
  void OnDespawn() override {}

 private:
  engine::ParticleSystem* particles = nullptr;  // on the same object, looked up once
};
