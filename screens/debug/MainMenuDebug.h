#pragma once
// MainMenuDebug: the testers' buttons over the main menu, drawn in the debug overlay
// while the game's debug mode is on. It sits on the main menu's object, so it shows
// with the menu. It switches itself off when it wakes and on any frame debug mode is
// off, so "Disable Debug Mode" removes it for good.
//
// The buttons are 75 x 50 units of a layout 960 units high, scaled with the height of
// the game area; W below is the game area's width in those units.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class DebugDraw;
}

class MainMenuDebug : public engine::Component {
 public:
  static constexpr float ReferenceHeight = 960.0f;
  static constexpr float ButtonWidth = 75.0f;
  static constexpr float ButtonHeight = 50.0f;
  /// The placement "Watch Ad" asks the ad service for.
  static constexpr std::string_view AdPlacement = "FreeGift";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- the buttons' actions ----
  /// Add 100 coins to the player.
  void AddCoins();
  /// Show the gacha screen.
  void ShowGacha();
  /// Unlock every character, then show the gacha screen.
  void UnlockAllCharacters();
  /// Turn debug mode off (and with it this menu).
  void DisableDebugMode();
  /// Level the selected car up with its reveal.
  void LevelUpCurrentCharacter();
  /// Level up the cars at list positions 5 and 3 with their reveals.
  void RevealTwoCharacters();
  /// A rewarded ad for "FreeGift"; when none can play, the message box says so.
  void WatchAd();
  /// The ad service's test suite for its first network.
  void OpenAdTestSuite();
  /// Wipe the saved progress: every key of the preference store (so the next launch is a
  /// first launch) and every value in memory back to its default.
  void ResetProgress();

 private:
  void Draw(engine::DebugDraw& draw);
  int drawer = 0;
};
