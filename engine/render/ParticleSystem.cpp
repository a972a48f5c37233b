/*
 * Update hands the frame time to Simulate, which first ages and moves the live particles and then
 * emits new ones from the bursts and the steady rate. Play resets the clock, the burst cursor and
 * the leftover emission. Stop ends emission, but the effect counts as playing until its last
 * particle is gone. New particles all come from SpawnOne, which refuses once maxParticles are
 * alive.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// Visits every depth below the object, so callers pass false to each effect found; passing true
// would reach the deeper ones again.
template <class Fn>
void ForEachChildEffect(const SceneObject& object, Fn&& fn) {
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const SceneObject& child = object.Child(i);
    if (auto* effect = child.GetComponent<ParticleSystem>()) fn(*effect);
    ForEachChildEffect(child, fn);
  }
}

}  // namespace

void ParticleSystem::SetSettings(ParticleSettings settings) {
  settings_ = std::move(settings);
  settings_.maxParticles = std::max(0, settings_.maxParticles);
  // nextBurst_ just moves forward through the list, so the bursts must be in time order.
  std::sort(settings_.bursts.begin(), settings_.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
  if (particles_.size() > particles_.capacity()) particles_.resize(particles_.capacity());
}

void ParticleSystem::Play(bool withChildren) {
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  nextBurst_ = 0;
  if (withChildren) ForEachChildEffect(GetSceneObject(), [](ParticleSystem& e) { e.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;
  if (withChildren) ForEachChildEffect(GetSceneObject(), [clear](ParticleSystem& e) { e.Stop(false, clear); });
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (!emitting_) playing_ = false;
  if (withChildren) ForEachChildEffect(GetSceneObject(), [](ParticleSystem& e) { e.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  bool alive = false;
  ForEachChildEffect(GetSceneObject(), [&alive](ParticleSystem& e) { alive = alive || e.IsAlive(false); });
  return alive;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::NextFloat() {
  // xorshift32: small, fast and the same on every machine
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, and the largest, 16777215, maps to 1. A state of zero
  // would stay zero for good, which is why SetRandomSeed replaces it.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  Particle p;
  // a direction inside the cone around +Y, uniform over the cap's area
  const float cosMax = std::cos(glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f)));
  // Picking the cosine evenly, not the angle, avoids crowding around the axis. For a 60 degree
  // cone a draw of 0.5 gives 0.75, about 41 degrees.
  const float cosT = 1.0f - NextFloat() * (1.0f - cosMax);
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = NextFloat() * 6.2831853f;
  Vector3 dir(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
  // The cube root fills the volume evenly: half the particles start beyond 0.79 of the radius.
  Vector3 offset = dir * (settings_.shapeRadius * std::cbrt(NextFloat()));
  if (settings_.worldSpace) {
    const Transform& t = GetTransform();
    const Quaternion rot = t.Rotation();
    dir = rot * dir;
    offset = t.Position() + rot * offset;
  }
  p.position = offset;
  // A spawn takes six random numbers in a fixed order; reordering them changes what a seed
  // produces.
  p.velocity = dir * Pick(settings_.startSpeed);
  // The lower limit keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(0.001f, Pick(settings_.startLifetime));
  p.startSize = p.size = Pick(settings_.startSize);
  p.color = settings_.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // age and move the live particles, dropping the ones whose time is up (order kept)
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.color = Color::Lerp(settings_.startColor, settings_.endColor, t);
    p.size = p.startSize * Lerp(1.0f, settings_.endSizeScale, t);
    // kept is never ahead of i, so survivors can be moved down in place.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (emitting_) {
    const float before = time_;
    time_ += dt;
    // bursts whose time falls in this step
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= time_) {
      Emit(settings_.bursts[nextBurst_].count);
      ++nextBurst_;
    }
    // Counts only the part of the step inside the duration: going from 0.9 to 1.1 with duration 1
    // gives 0.1 seconds. The fraction of a particle left in emitDebt_ carries over to the next
    // step.
    const float emitSeconds = std::min(time_, settings_.duration) - std::min(before, settings_.duration);
    emitDebt_ += settings_.emissionRate * std::max(0.0f, emitSeconds);
    while (emitDebt_ >= 1.0f) {
      SpawnOne();
      emitDebt_ -= 1.0f;
    }
    if (time_ >= settings_.duration) {
      if (settings_.loop && settings_.duration > 0.0f) {
        time_ = std::fmod(time_, settings_.duration);
        nextBurst_ = 0;
        // After wrapping, bursts the new cycle has already passed fire now. One falling exactly on
        // time_ is left to the next step, whose test includes equality.
        while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time < time_) {
          Emit(settings_.bursts[nextBurst_].count);
          ++nextBurst_;
        }
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  RenderRegistry::Get().particles.Add(this, registrySlot_);
  if (settings_.playOnAwake) Play(false);  // each effect on a re-activated subtree starts itself
}

void ParticleSystem::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().particles.Remove(registrySlot_);
  emitting_ = false;
  playing_ = false;
  // Particles do not survive disabling, so an effect enabled again starts empty.
  particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

}  // namespace engine
