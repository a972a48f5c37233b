#pragma once
// CoinStorm: the shower of coin sprites that flies from one place on the screen to
// another when the player receives coins (a gift, a refund). One a third of the coins
// given, at most ten, a tenth of a second apart; each pops in, flies for 0.3 s and pops
// out, with a rising chime per coin. It runs on real time, so it plays over a paused
// game. It only shows coins: whoever runs it has already credited them.
//
// A scene singleton on a full-screen rectangle of the interface, over the screens;
// the coins are pooled copies of its two coin templates (plain and purple).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/Singleton.h"

namespace engine {
class SceneObject;
}
class Poolable;

class CoinStorm : public Singleton<CoinStorm> {
 public:
  static constexpr float TimeBetweenCoins = 0.1f;
  static constexpr float ShowHideTime = 0.05f;
  static constexpr float TravelTime = 0.3f;
  static constexpr int CoinDivisor = 3;
  static constexpr int MaxCoins = 10;

  // ---- scene settings ----
  Poolable* coinPoolable = nullptr;
  Poolable* coinPurplePoolable = nullptr;
  /// Groups of the "Sounds" bank, one a coin in flight order; later coins are silent.
  std::vector<std::string> coinStormSounds;

  /// Flies min(coinsToGive / 3, 10) coins from `startPos` to `endPos` (interface
  /// elements) and runs `completeDelegate` when the last has landed (at once when no
  /// coin flies). With `giveBonusReward` six coins in ten are purple, else all plain.
  void RunCoinStorm(int coinsToGive, const engine::SceneObject& startPos, const engine::SceneObject& endPos,
                    std::function<void()> completeDelegate = {}, bool giveBonusReward = true);
  /// Plays the next coin's sound of `coinStormSounds`, if any is left.
  void PlaySound();

  /// How many coins fly for `coinsToGive`.
  static int CoinsFor(int coinsToGive);

 protected:
  void Initialize() override {}

 private:
  /// `element`'s centre in the local points of this rectangle (through the interface camera).
  engine::Vector2 LocalPointOf(const engine::SceneObject& element) const;

  static inline int coinStormIndex = 0;
};
