#pragma once

// Physics layer numbers of the run, looked up by their names in the physics settings.
// Initialize runs when the session starts; until then (or for a name the settings do
// not know) a layer reads -1.
struct Layer {
  static inline int Default = -1;
  static inline int IgnoreRaycast = -1;
  static inline int UI = -1;
  static inline int Player = -1;
  static inline int Enemy = -1;
  static inline int Pickup = -1;
  static inline int Clouds = -1;
  static inline int PlayerIgnoreEnemy = -1;
  static inline int EnemyIgnorePlayer = -1;

  /// Looks every layer up by name ("Default", "Ignore Raycast", "UI", "Player", ...).
  static void Initialize();
};
