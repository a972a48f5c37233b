#pragma once
// PlayerPickups: the player's car eating. Every frame it collects the pickups of the
// cells around the car: pellets score points (times the multiplier) and grow the streak,
// coins go to the wallet, a power pellet starts the power-up; each with its sound, its
// particles and its floating text.
//
// Streak: every scored point adds to the streak; a cell centre passed without a pickup
// since the previous centre ends it. The collection area reaches one cell ahead, so a
// pellet is normally eaten just before its centre and a row of filled cells keeps the
// streak growing.
class GridCell;
class Player;

class PlayerPickups {
 public:
  /// Colour of a streak text after a pellet worth more than one point.
  static constexpr float BonusStreakRed = 58.0f / 255.0f;
  static constexpr float BonusStreakGreen = 205.0f / 255.0f;
  static constexpr float BonusStreakBlue = 245.0f / 255.0f;

  explicit PlayerPickups(Player& car) : car(car) {}

  int ScoreMultiplier() const { return scoreMultiplier; }
  void SetScoreMultiplier(int value) { scoreMultiplier = value; }
  /// Radius in cells within which pickups are collected.
  float PickupRadius() const { return pickupRadius; }
  void SetPickupRadius(float value) { pickupRadius = value; }
  /// Points scored since the last centre passed without a pickup.
  int CurrentStreak() const { return currentStreak; }

  /// Collects the pickups of the cells around the car.
  void CollectPickups();
  /// Eats the pickup of `cell` by its kind and returns it to the pool.
  void CollectPickup(GridCell& cell);
  /// Scores `value` times the multiplier, grows the streak and shows it over `cell`.
  void ScorePoints(int value, const GridCell& cell);
  /// Adds coins with their sound, particles and "+1"/"+5" text.
  void AddCoins(int value);
  /// The car reached a cell centre: the streak ends unless a pickup was eaten since the last.
  void OnCentered();
  /// The car left the board: no streak.
  void ClearStreak();

 private:
  Player& car;
  int scoreMultiplier = 1;
  float pickupRadius = 0.95f;
  int currentStreak = 0;
  bool hasCollectedPickup = false;
};
