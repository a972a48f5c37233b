#pragma once
// Input state of the current frame, fed by the window backend, an input script or a
// bot. Game code reads it; only one writer feeds it per frame.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class InputTap;

enum class KeyCode : std::uint8_t {
  None,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Escape,
  Space,
  Return,
  F11,
  D,
  // the other letters and the digits, so any of them can steer
  A,
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Tab,
  Backspace,
  Count
};

/// The key's name as players read it ("Up", "W", "Return", "7"); "" for None and Count.
const char* KeyName(KeyCode key);
/// The key named `name` (as KeyName gives it, letters in either case); None when no key has it.
KeyCode KeyFromName(std::string_view name);

class Input {
 public:
  /// Called by the engine at the start of every frame: "pressed this frame" resets.
  static void BeginFrame();
  /// Is the key held / pressed this frame / released this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// The primary pointer (mouse button or first finger), in screen pixels, y down.
  static bool PointerHeld();
  static bool PointerDown();  ///< went down this frame
  static bool PointerUp();    ///< went up this frame
  static Vector2 PointerPosition();
  /// Screen size in pixels and dots per inch (0 when unknown).
  static Vector2 ScreenSize();
  static float ScreenDpi();

  // ---- writers (backends, scripts, bots) ----
  static void SetKey(KeyCode key, bool down);
  static void SetPointer(bool down, Vector2 position);
  static void MovePointer(Vector2 position);
  static void SetScreen(Vector2 size, float dpi);
  /// Forgets all held keys and the pointer (focus loss).
  static void ReleaseAll();

  /// The tap that hears every change from now on (null: none). Not owned.
  static void SetTap(InputTap* tap);
  static InputTap* Tap();
};

}  // namespace engine
