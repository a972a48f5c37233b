#pragma once
// The contact finder: an Engine service that, once per frame (FramePhase::Physics),
// finds which enabled colliders overlap and dispatches begin contacts for new pairs.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

class Collider;

class PhysicsWorld : public Service {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  /// Finds overlaps and dispatches begin contacts (run by the engine every frame).
  void Step();
  std::size_t ColliderCount() const { return colliders_.size(); }

 private:
  struct Entry {
    Collider* collider;
    float minX, minY, minZ, maxX, maxY, maxZ;
    int layer;
  };
  struct Pair {
    std::uint64_t a, b;  // collider serials, a < b
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };

  std::vector<Collider*> colliders_;
  std::vector<Entry> entries_;
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<Pair> began_;
  std::vector<Handle<Collider>> beganA_, beganB_;
  int system_ = 0;
};

}  // namespace engine
