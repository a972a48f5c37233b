#pragma once
// AccessibilitySettings: the player's accessibility choices, kept in the preference
// store and read by every layer that draws or steers:
//   reduced motion     no camera blends, shakes or punches (cuts instead)
//   colour-blind look  enemy kinds and the frightened state told apart by shape and
//                      pattern too, in a palette safe for red-green colour blindness
//   text size          normal, large or larger interface text, applied to every label live
//   hold to steer      a held key or a pointer held on a side of the screen keeps the car
//                      turning that way at every junction until it is let go
// The key bindings are KeyBindings. The defaults change nothing in the game.
//
// The switches are created with the first use (loading the stored values) on a
// persistent object, like the audio manager's, and go with the engine.
#include "engine/core/Component.h"
#include "foundation/ObservablePrefBool.h"
#include "foundation/ObservablePrefInt.h"

class AccessibilitySettings : public engine::Component {
 public:
  static constexpr const char* REDUCED_MOTION_KEY = "Settings_ReducedMotion";
  static constexpr const char* COLOUR_BLIND_PALETTE_KEY = "Settings_ColourBlindPalette";
  static constexpr const char* TEXT_SIZE_KEY = "Settings_TextSize";
  static constexpr const char* HOLD_TO_STEER_KEY = "Settings_HoldToSteer";

  /// The interface text sizes, in the order the settings screen offers them.
  enum class TextSizeChoice { Normal = 0, Large = 1, Larger = 2 };
  static constexpr int TextSizeCount = 3;

  /// Creates the holder (once per engine) and loads the stored values.
  static void Init();

  static ObservablePrefBool& ReducedMotion();
  static ObservablePrefBool& ColourBlindPalette();
  /// A TextSizeChoice as its number; values out of range read as Normal.
  static ObservablePrefInt& TextSize();
  static ObservablePrefBool& HoldToSteer();

  /// Whether shakes, punches and camera blends may play (reduced motion off). The one
  /// check every moving effect asks.
  static bool MotionAllowed() { return !ReducedMotion().Value(); }
  /// The text scale of `choice` (1 for Normal).
  static float TextScaleOf(int choice);

  void OnDestroy() override;

 private:
  static void ApplyTextSize();
  static void ApplyMotion();
};
