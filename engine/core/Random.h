#pragma once
// The engine's two random streams, both seeded from the run's seed:
//  - the game's stream (the static calls below and Game()): everything that changes
//    play (the street, spawns, enemy turns, gacha draws);
//  - the cosmetic stream (Cosmetic()): choices only seen or heard (which clip of a sound
//    group, pitch, shakes, idle animations), so that a new sound or animation never
//    changes the game a seed produces.
// Particle effects keep a stream of their own (engine/render/ParticleSystem.h).
#include <cstdint>

#include "engine/core/RandomStream.h"

namespace engine {

class Random {
 public:
  /// Re-seeds both streams: the game's with `seed`, the cosmetic one with `seed` plus a
  /// fixed offset (reproducible, yet not the game's sequence).
  static void InitState(std::uint64_t seed);
  /// An integer in [min, max) from the game's stream; returns min when max <= min.
  static int Range(int min, int max) { return Game().Range(min, max); }
  /// A real in [min, max], both ends included, from the game's stream.
  static float Range(float min, float max) { return Game().Range(min, max); }
  /// A real in [0, 1], both ends included, from the game's stream.
  static float Value() { return Game().Value(); }
  /// 32 raw random bits from the game's stream.
  static std::uint32_t NextUInt() { return Game().NextUInt(); }

  /// The stream for everything that changes play.
  static RandomStream& Game();
  /// The stream for what is only seen or heard.
  static RandomStream& Cosmetic();
};

}  // namespace engine
