#pragma once
// EnemyTemplates: the pooled enemy car templates, one per kind, with their behaviour,
// collider, tag, layer and tuning (speeds, charge cooldown, sleep settings). They are
// registered under the names the enemy info asset uses ("DumbEnemy", "DownEnemy",
// "ChargeEnemy", "SleepEnemy", "TeethEnemy"), so the session finds them by name.
struct EnemyTemplates {
  /// Registers the five templates (an existing template of the same name is kept).
  /// Call before the session assigns its world content.
  static void Register();
};
