#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

PhysicsWorld::PhysicsWorld() {
  // Room for a full board of cars, pickups and their overlaps, so a step in the middle
  // of play never grows a list.
  constexpr std::size_t CollidersAhead = 1024, PairsAhead = 256;
  colliders_.reserve(CollidersAhead);
  entries_.reserve(CollidersAhead);
  for (auto* pairs : {&current_, &previous_, &began_}) pairs->reserve(PairsAhead);
  beganA_.reserve(PairsAhead);
  beganB_.reserve(PairsAhead);
  system_ = Engine::Current().AddSystem(FramePhase::Physics, 0, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() { Engine::Current().RemoveSystem(system_); }

void PhysicsWorld::Register(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it != colliders_.end()) colliders_.erase(it);
}

void PhysicsWorld::Step() {
  // Bounds of every live collider, then a sweep along z (the cars drive up the grid,
  // so the list stays nearly sorted and the sweep touches few neighbours).
  entries_.clear();
  for (Collider* c : colliders_) {
    if (!c->IsActiveAndEnabled()) continue;
    Vector3 lo, hi;
    c->WorldBounds(lo, hi);
    entries_.push_back({c, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, c->GetSceneObject().Layer()});
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.minZ != b.minZ ? a.minZ < b.minZ : a.collider->Serial() < b.collider->Serial();
  });
  current_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    for (std::size_t j = i + 1; j < entries_.size(); ++j) {
      const Entry& b = entries_[j];
      if (b.minZ >= a.maxZ) break;
      if (b.minX >= a.maxX || a.minX >= b.maxX || b.minY >= a.maxY || a.minY >= b.maxY) continue;
      if (&a.collider->GetSceneObject() == &b.collider->GetSceneObject()) continue;
      if (!PhysicsLayers::Touch(a.layer, b.layer)) continue;
      const std::uint64_t sa = a.collider->Serial();
      const std::uint64_t sb = b.collider->Serial();
      current_.push_back(sa < sb ? Pair{sa, sb} : Pair{sb, sa});
    }
  }
  std::sort(current_.begin(), current_.end());

  // New pairs: in this frame's list, not in the last one. Dispatch in pair order, so
  // contacts come in the same order on every run.
  began_.clear();
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                      std::back_inserter(began_));
  std::swap(previous_, current_);
  if (began_.empty()) return;

  beganA_.clear();
  beganB_.clear();
  auto find = [this](std::uint64_t serial) -> Collider* {
    for (const Entry& e : entries_)
      if (e.collider->Serial() == serial) return e.collider;
    return nullptr;
  };
  for (const Pair& p : began_) {
    beganA_.emplace_back(find(p.a));
    beganB_.emplace_back(find(p.b));
  }
  // Handlers may despawn, deactivate or destroy either side: resolve the handles each
  // time and skip a side that is no longer live.
  for (std::size_t i = 0; i < beganA_.size(); ++i) {
    Collider* a = beganA_[i].Get();
    Collider* b = beganB_[i].Get();
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    SceneObject& objectA = a->GetSceneObject();
    for (std::size_t k = 0; k < objectA.ComponentCount(); ++k) {
      Component& c = objectA.ComponentAt(k);
      if (c.IsActiveAndEnabled()) c.OnBeginContact(*b);
      if (!beganB_[i].Get() || !beganA_[i].Get()) break;
    }
    a = beganA_[i].Get();
    b = beganB_[i].Get();
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    SceneObject& objectB = b->GetSceneObject();
    for (std::size_t k = 0; k < objectB.ComponentCount(); ++k) {
      Component& c = objectB.ComponentAt(k);
      if (c.IsActiveAndEnabled()) c.OnBeginContact(*a);
      if (!beganA_[i].Get() || !beganB_[i].Get()) break;
    }
  }
}

}  // namespace engine
