#pragma once

#include "engine/core/Component.h"

class Game;

// Clouds: the wall that follows the car from behind once the run is under way. It creeps
// while it is close to the car and gains one row per second of speed for every row of
// lead beyond minSpeedDistanceAway. It stands still whenever the run is not playing.
// Touching it is handled by the cars (it carries the Clouds tag and layer).
class Clouds : public engine::Component {
 public:
  /// Rows per second while the car is within minSpeedDistanceAway.
  float minSpeed = 1.0f;
  /// Rows behind the car where the wall starts when the car first moves.
  float startingDistanceAway = 40.0f;
  /// Lead beyond which the wall speeds up.
  float minSpeedDistanceAway = 20.0f;

  /// Subscribes to the session's reset and first-move events (called by the session).
  void Register(Game& game);
  /// Parks the wall far out of the way.
  void OnGameReset();
  /// Puts the wall startingDistanceAway rows behind the car.
  void OnGameStart();
  /// The wall's speed in rows per second with the car at row `playerRow`.
  float Speed(float playerRow) const;
  /// The row the wall's front is at.
  float Row() const;

  void Update() override;
  void OnDestroy() override;

 private:
  Game* game = nullptr;
};
