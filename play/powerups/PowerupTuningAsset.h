#pragma once
// PowerupTuningAsset: the settings of one power-up from assets/Powerups/Powerups.json. The
// flags and the decoration height concern every power-up; radius, sizes and enemy
// counts only the kinds that read them (the magnet, the spring, the sweeper).
//
// On disk (JSON), one entry per row of kPowerupKinds, under its name:
//   { "powerups": {
//       "Magnet": { "yOffset": 1.5, "playerAttachmentPrewarm": 1, "radius": 2.5 },
//       "DanceParty": { "stopEnemies": true, "undetectable": true, "invulnerable": true,
//                       "yOffset": 1.5, "enemyAttachmentPrewarm": 48 }, ... },
//     "timer": { "flashOffset": 3, "flashPeriod": 0.6 } }
// Flags default to false, prewarm counts to 0 and the rest to the values below.
#include <array>
#include <string>

#include "play/powerups/PowerupKinds.h"

struct PowerupTuning {
  bool invincible = false;
  bool invulnerable = false;
  bool slowEnemies = false;
  bool scareEnemies = false;
  bool stopEnemies = false;
  bool undetectable = false;
  /// Height of the decorations above the car.
  float yOffset = 0.0f;
  /// Ready copies of each decoration (how many cars can wear it at once).
  int playerAttachmentPrewarm = 0;
  int enemyAttachmentPrewarm = 0;
  int secondaryEnemyAttachmentPrewarm = 0;
  /// The magnet's pickup radius, cells.
  float radius = 2.5f;
  /// The spring's player collider depth while it runs (it gives the car's own back).
  float extendedSize = 2.0f;
  /// The sweeper sweeps the first minEnemies it reaches, then each further one by chance, up to maxEnemies + 1.
  int minEnemies = 2;
  int maxEnemies = 5;
  /// The timer blinks in the last flashOffset seconds, one blink every flashPeriod
  /// (shared by every power-up: the asset's "timer").
  float flashOffset = 3.0f;
  float flashPeriod = 0.6f;
};

class PowerupTuningAsset {
 public:
  using Table = std::array<PowerupTuning, kPowerupKinds.size()>;

  /// The settings of `kind`.
  const PowerupTuning& Of(PowerupKind kind) const { return tuning[static_cast<std::size_t>(kind)]; }

  /// Reads the asset from JSON text. On failure returns false with `error` naming the
  /// source and the field that is wrong; `out` is left untouched.
  static bool Parse(const std::string& text, const std::string& sourceName, PowerupTuningAsset& out,
                    std::string& error);
  /// Reads the asset file at `path` (see Parse).
  static bool LoadFile(const std::string& path, PowerupTuningAsset& out, std::string& error);

 private:
  Table tuning{};
};
