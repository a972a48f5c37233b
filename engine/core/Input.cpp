/*
 * Keeps the keys, pointer and screen in one static record that the writers change and the getters
 * read. Writers compare with the stored state first, so a repeated value changes nothing, and a
 * real change is passed on to the tap when one is set. The down and up marks gather until
 * BeginFrame clears them, so it has to run before the frame's input is fed in. The second half
 * turns key codes into names and back.
 */
#include "engine/core/Input.h"

#include "engine/core/InputTap.h"

namespace engine {
namespace {

// held lasts until the opposite change, while down and up mark changes since the last BeginFrame.
// A key pressed and released within one frame ends with down and up both true and held false.
struct InputState {
  std::array<bool, static_cast<int>(KeyCode::Count)> held{};
  std::array<bool, static_cast<int>(KeyCode::Count)> down{};
  std::array<bool, static_cast<int>(KeyCode::Count)> up{};
  bool pointerHeld = false;
  bool pointerDown = false;
  bool pointerUp = false;
  Vector2 pointer{0.0f};
  Vector2 screen{1080.0f, 1920.0f};
  float dpi = 0.0f;
  InputTap* tap = nullptr;
};

// Built on the first call, so it exists however early another static object reads input.
InputState& S() {
  static InputState state;
  return state;
}

int Index(KeyCode key) { return static_cast<int>(key); }

}  // namespace

void Input::BeginFrame() {
  InputState& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.pointerDown = false;
  s.pointerUp = false;
}

bool Input::GetKey(KeyCode key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[Index(key)]; }
bool Input::PointerHeld() { return S().pointerHeld; }
bool Input::PointerDown() { return S().pointerDown; }
bool Input::PointerUp() { return S().pointerUp; }
Vector2 Input::PointerPosition() { return S().pointer; }
Vector2 Input::ScreenSize() { return S().screen; }
float Input::ScreenDpi() { return S().dpi; }

void Input::SetKey(KeyCode key, bool isDown) {
  InputState& s = S();
  const int i = Index(key);
  // Key repeat ends here: holding a key does not set its down mark again.
  if (s.held[i] == isDown) return;
  s.held[i] = isDown;
  (isDown ? s.down[i] : s.up[i]) = true;
  if (s.tap) s.tap->OnKey(key, isDown);
}

void Input::SetPointer(bool isDown, Vector2 position) {
  InputState& s = S();
  // With no press or release this is just a move, so the tap hears OnPointerMove, and only if the
  // position differs.
  if (s.pointerHeld == isDown) {
    MovePointer(position);
    return;
  }
  // Stored before the tap is called, so a tap that reads PointerPosition sees the new place;
  // pointerHeld still has the old state then.
  s.pointer = position;
  if (s.tap) s.tap->OnPointer(isDown, position);
  s.pointerHeld = isDown;
  (isDown ? s.pointerDown : s.pointerUp) = true;
}

void Input::MovePointer(Vector2 position) {
  InputState& s = S();
  if (s.pointer == position) return;
  s.pointer = position;
  if (s.tap) s.tap->OnPointerMove(position);
}

void Input::SetScreen(Vector2 size, float dpi) {
  InputState& s = S();
  if (s.screen == size && s.dpi == dpi) return;
  s.screen = size;
  s.dpi = dpi;
  if (s.tap) s.tap->OnScreen(size, dpi);
}

void Input::SetTap(InputTap* tap) { S().tap = tap; }
InputTap* Input::Tap() { return S().tap; }

void Input::ReleaseAll() {
  InputState& s = S();
  // Goes through SetKey and SetPointer instead of clearing the arrays, so the up marks are set and
  // the tap hears each release.
  for (int i = 0; i < Index(KeyCode::Count); ++i)
    if (s.held[i]) SetKey(static_cast<KeyCode>(i), false);
  if (s.pointerHeld) SetPointer(false, s.pointer);
}

}  // namespace engine

namespace engine {

const char* KeyName(KeyCode key) {
  // D is absent because its code comes before A in the enum; the rest must keep the enum's order.
  // For F, k - A is 4 and Letters[4] is "F".
  static constexpr const char* Letters[] = {"A", "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                            "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr const char* Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  switch (key) {
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::Escape: return "Escape";
    case KeyCode::Space: return "Space";
    case KeyCode::Return: return "Return";
    case KeyCode::F11: return "F11";
    case KeyCode::D: return "D";
    case KeyCode::Tab: return "Tab";
    case KeyCode::Backspace: return "Backspace";
    case KeyCode::None:
    case KeyCode::Count: return "";
    default: break;
  }
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
    return Letters[k - static_cast<int>(KeyCode::A)];
  if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
    return Digits[k - static_cast<int>(KeyCode::Alpha0)];
  return "";
}

KeyCode KeyFromName(std::string_view name) {
  // Folds ASCII letters only, so "up" matches "Up".
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
      const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
      if (x != y) return false;
    }
    return true;
  };
  // Keeps an empty name from matching a code for which KeyName returns "".
  if (name.empty()) return KeyCode::None;
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (same(KeyName(static_cast<KeyCode>(k)), name)) return static_cast<KeyCode>(k);
  return KeyCode::None;
}

}  // namespace engine
