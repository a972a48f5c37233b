#pragma once
// KeyBindings: which keys do what. Each action (the four directions, confirm, back) has
// up to MaxKeysPerAction keys, kept in the preference store as key names ("Up,W");
// by default the arrows and W, A, S, D steer, Return and Space confirm, Escape goes
// back. A key does one thing: binding it to an action takes it from any other. Escape
// always goes back (it is the phone's back key) and F11 always toggles fullscreen, so
// neither can be bound elsewhere.
//
// Game code asks Down/Held for an action instead of a key.
#include <array>
#include <string>

#include "engine/core/Input.h"

enum class InputAction { Up, Right, Down, Left, Confirm, Back, Count };
inline constexpr int InputActionCount = static_cast<int>(InputAction::Count);

class KeyBindings {
 public:
  static constexpr int MaxKeysPerAction = 2;
  using Keys = std::array<engine::KeyCode, MaxKeysPerAction>;  ///< None in an empty slot

  /// The preference key of `action` ("Settings_Keys_Up", ...).
  static std::string PrefKey(InputAction action);
  /// The keys of `action`, loaded from the store on first use.
  static const Keys& KeysFor(InputAction action);
  /// The keys `action` has before the player changes anything.
  static Keys DefaultKeys(InputAction action);

  /// Puts `key` in `slot` of `action` (saved), taking it from every other action.
  /// Refuses (false, nothing changed) a slot out of range, None, Escape for anything but
  /// back, and F11.
  static bool Bind(InputAction action, int slot, engine::KeyCode key);
  /// Every action back to its default keys (saved).
  static void ResetToDefaults();
  /// Forgets the loaded keys, so the next question reads the store again (a new profile).
  static void Reload();

  /// A key of `action` went down this frame.
  static bool Down(InputAction action);
  /// A key of `action` is held.
  static bool Held(InputAction action);
  /// The first key of any kind that went down this frame (None when none): what a
  /// "press a key" prompt takes.
  static engine::KeyCode AnyKeyDown();

  /// The direction actions in the order up, right, down, left (direction indices 0..3).
  static constexpr InputAction Directions[4] = {InputAction::Up, InputAction::Right, InputAction::Down,
                                                InputAction::Left};
};
