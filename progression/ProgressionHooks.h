#pragma once
// ProgressionHooks: the calls the progression classes make into systems written
// elsewhere (analytics, sound, the main menu, the player's car). Each is empty until
// the owning system plugs itself in, so the progression rules run the same in tests,
// in the balancing tool and in the game.
#include <functional>
#include <string>
#include <string_view>

class CharacterObject;

struct ProgressionHooks {
  /// Analytics: a character reached `level` (sent on every level-up).
  std::function<void(const std::string& characterName, int level)> characterUnlocked;
  /// Sound: play `sound` from the bank `bank` (unset: through the audio manager).
  std::function<void(std::string_view bank, std::string_view sound)> playSound;
  /// Main menu: the browsed car changed.
  std::function<void(CharacterObject& character)> carChanged;
  /// Player's car: recompute the active-boost time after the selection or boosts changed.
  std::function<void()> setActiveBoostTime;

  /// The hooks of the running game.
  static ProgressionHooks& Get();
};
