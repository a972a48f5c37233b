#pragma once
// ParticleSystem: a small CPU particle effect (pickup sparkles, bursts, smoke puffs).
// It simulates in game time in every run, headless included, so effect lifetimes
// (and the pooled objects that wait for them) behave the same with or without a
// window; the renderer only reads the live particles. Each effect draws from its own
// random stream, so effects never shift the game's random sequence.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

/// A float picked uniformly in [min, max] for each particle.
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
};

/// A number of particles emitted at once, `time` seconds after Play.
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

/// How an effect looks and moves: the data a template sets once.
struct ParticleSettings {
  float duration = 1.0f;    ///< seconds of emission per cycle
  bool loop = false;        ///< start a new cycle when one ends
  bool playOnAwake = true;  ///< Play each time the component becomes enabled
  int maxParticles = 64;    ///< live particles beyond this are not emitted
  ParticleRange startLifetime{0.5f, 0.8f};
  ParticleRange startSpeed{1.0f, 2.0f};
  ParticleRange startSize{0.1f, 0.2f};
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0.0f);  ///< colour at the end of life
  float endSizeScale = 0.0f;                        ///< size at the end of life, times the start size
  Vector3 gravity{0.0f, -4.0f, 0.0f};               ///< world units per second squared
  float emissionRate = 0.0f;                        ///< particles per second while emitting
  std::vector<ParticleBurst> bursts;                ///< one-shot emissions within each cycle
  float shapeRadius = 0.1f;                         ///< particles start within this sphere
  /// Directions start within this cone around local +Y (degrees; 180 = every direction).
  float coneAngle = 180.0f;
  bool worldSpace = true;  ///< particles stay where emitted when the object moves
};

/// One live particle (positions in world space, or local space when !worldSpace).
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  Color color = Color::White();
  float size = 0.1f;
  float startSize = 0.1f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() { particles_.reserve(static_cast<std::size_t>(settings_.maxParticles)); }
  explicit ParticleSystem(ParticleSettings settings) { SetSettings(std::move(settings)); }

  const ParticleSettings& Settings() const { return settings_; }
  /// Replaces the settings; reserves room for maxParticles so emission never allocates.
  void SetSettings(ParticleSettings settings);

  /// Starts (or restarts) a cycle from time zero; with `withChildren` the effects on
  /// descendant objects too.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles fade out normally unless `clear` is set.
  void Stop(bool withChildren = true, bool clear = false);
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Removes every live particle at once.
  void Clear(bool withChildren = true);

  /// Playing: between Play and the moment it has stopped and every particle died.
  bool IsPlaying() const { return playing_; }
  /// Emitting: playing and still inside its emission time.
  bool IsEmitting() const { return emitting_; }
  /// Emitting or holding live particles, here or (withChildren) on any descendant.
  bool IsAlive(bool withChildren = true) const;
  /// Live particles of this effect alone.
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> Particles() const { return particles_; }
  /// Seconds into the current cycle.
  float PlaybackTime() const { return time_; }

  /// Seeds this effect's own random stream (particles never use the game's).
  void SetRandomSeed(std::uint32_t seed) { rng_ = seed ? seed : 1u; }

  /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float NextFloat();  // [0, 1]
  float Pick(const ParticleRange& range) { return range.min + (range.max - range.min) * NextFloat(); }
  void SpawnOne();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  std::uint32_t rng_ = 0x9E3779B9u;
  int registrySlot_ = -1;
};

}  // namespace engine
